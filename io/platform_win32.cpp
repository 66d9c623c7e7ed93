/*
 * The platform's calls on Windows, through msvcrt and kernel32.  Only
 * files on disk have an identity; a pipe has none.
 */
#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

const bool crlf_lines = true;
const char *const help_switch = "/?";
const char *const manual_ref = "cos_series.txt";

static const int stop_set[] = {SIGINT, SIGTERM, SIGBREAK};

/*
 * A call looked up by name, so that the program still starts where the
 * DLL lacks it: Vista's calls on XP, Wine's on Windows.
 */
template <typename F>
static F
dll_call(const char *dll, const char *name)
{
	FARPROC p = GetProcAddress(GetModuleHandleA(dll), name);

	return reinterpret_cast<F>(reinterpret_cast<void (*)(void)>(p));
}

template <typename F>
static F
kernel32(const char *name)
{
	return dll_call<F>("kernel32.dll", name);
}

typedef BOOL(WINAPI * info_ex)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

static info_ex
get_info_ex()
{
	static const info_ex get_ex = kernel32<info_ex>("GetFileInformationByHandleEx");

	return get_ex;
}

static bool
is_directory(HANDLE h)
{
	const info_ex get_ex = get_info_ex();
	FILE_STANDARD_INFO si;

	return get_ex != nullptr && get_ex(h, FileStandardInfo, &si, sizeof si) &&
	    si.Directory;
}

/* Puts fd on the null device, for reading. */
static bool
hold_on_null(int fd)
{
	int n = _open("NUL", _O_RDONLY);
	bool ok = n == fd;

	if (n != -1 && n != fd) {
		ok = _dup2(n, fd) == 0;
		_close(n);
	}
	return ok;
}

/*
 * Under Wine on Linux: 1 when the process's own descriptor fd was opened
 * by Wine as it started the program, 0 when the parent gave it, -1 where
 * that cannot be asked.  Wine opens its files close-on-exec, and a
 * descriptor that the parent gave came through an exec, so it cannot be.
 * Linux's fcntl(fd, F_GETFD) is called directly (int 0x80, call 55 on
 * i386): Wine runs the program in a Linux process, and no Windows call
 * tells Wine's socket from a pipe.
 */
static int
wine_opened(int fd)
{
#if defined(__i386__)
	typedef void(CDECL * host_version)(const char **, const char **);
	static const host_version get = dll_call<host_version>("ntdll.dll",
	    "wine_get_host_version");
	const char *sys = nullptr, *rel = nullptr;
	int r;

	if (get == nullptr)
		return -1;
	get(&sys, &rel);
	if (sys == nullptr || strcmp(sys, "Linux") != 0)
		return -1;
	__asm__ volatile("int $0x80" : "=a"(r) : "a"(55), "b"(fd), "c"(1) : "memory");
	return r < 0 ? -1 : (r & 1);
#else
	(void)fd;
	return -1;
#endif
}

/*
 * On Windows a standard stream that the parent did not give has no
 * handle, and the runtime fails writes to it.  Under Wine, a descriptor
 * that the POSIX parent closed is taken by Wine's own files as it
 * starts: the lowest by the working directory, the next by its socket to
 * its server, where a write would end the program with status 0, and a
 * third by a pipe to the server.  Each of Wine's is held on the null
 * device for reading, as the POSIX build holds a closed one; the user's
 * streams stay as they are.  Where Wine cannot be asked (another host
 * system), a standard handle that is a directory marks a descriptor
 * closed at start, and a pipe on a later one may be Wine's.
 */
bool
guard_std_descriptors()
{
	bool closed = false;

	for (int fd = 0; fd <= 2; fd++) {
		HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
		DWORD type = h == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : GetFileType(h);
		bool dir = type == FILE_TYPE_DISK && is_directory(h);
		int own = wine_opened(fd);

		if (own < 0)
			own = dir || (closed && type == FILE_TYPE_PIPE);
		closed = closed || dir;
		if (own && !hold_on_null(fd))
			return false;
	}
	return true;
}

/*
 * Volume serial number and file index; where the volume is not known,
 * the file's change and creation times stand in for it.
 */
struct file_id {
	unsigned long long vol, idx;
	long long changed, created;
	bool vol_known, times_known;
};

/*
 * Only files on disk have an identity: not a pipe, nor a character
 * device (NUL, the console).  Wine gives no volume for a
 * handle that a POSIX parent opened (a shell's redirection), but it
 * gives the file index by another call.
 */
static bool
id_of_handle(HANDLE h, file_id &id)
{
	const info_ex get_ex = get_info_ex();
	BY_HANDLE_FILE_INFORMATION bi;
	FILE_BASIC_INFO b;
	FILE_ID_INFO fi;

	if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK)
		return false;
	id.times_known = get_ex != nullptr && get_ex(h, FileBasicInfo, &b, sizeof b);
	if (id.times_known) {
		id.changed = b.ChangeTime.QuadPart;
		id.created = b.CreationTime.QuadPart;
	}
	if (GetFileInformationByHandle(h, &bi)) {
		id.vol_known = true;
		id.vol = bi.dwVolumeSerialNumber;
		id.idx = static_cast<unsigned long long>(bi.nFileIndexHigh) << 32 |
		    bi.nFileIndexLow;
		return true;
	}
	if (!id.times_known || !get_ex(h, FileIdInfo, &fi, sizeof fi))
		return false;
	id.vol_known = false;
	memcpy(&id.idx, fi.FileId.Identifier, sizeof id.idx);
	return true;
}

static bool
id_of(int fd, file_id &id)
{
	return id_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), id);
}

static bool
same_id(const file_id &x, const file_id &y)
{
	if (x.idx != y.idx)
		return false;
	if (x.vol_known && y.vol_known)
		return x.vol == y.vol;
	return x.times_known && y.times_known && x.changed == y.changed &&
	    x.created == y.created;
}

bool
same_file(int a, int b)
{
	file_id x{}, y{};

	return id_of(a, x) && id_of(b, y) && same_id(x, y);
}

/*
 * One byte far past any data that the program writes, locked while the
 * run holds the file.  The share mode is seen only by the programs of one
 * Wine server; under Wine this lock becomes a POSIX lock on the file,
 * which the Linux build's lock and another server's meet.  Nothing reads
 * or writes there, so it stops no viewer.
 */
static bool
far_byte(HANDLE h, bool lock)
{
	OVERLAPPED at;

	memset(&at, 0, sizeof at);
	at.OffsetHigh = 1ul << 30;	/* 2^62 */
	if (lock)
		return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
		    0, 1, 0, &at);
	return UnlockFileEx(h, 0, 1, 0, &at);
}

/*
 * The file is made only where none is, by the system's call with the
 * share mode of _SH_DENYWR, so that the run knows which it made; one
 * that is there is opened by the runtime, as it is.  Another's lock is
 * refused; a file that takes no locks is written as it is.
 */
int
open_alone(const char *name, bool &busy, bool &made)
{
	HANDLE h = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
	    FILE_ATTRIBUTE_NORMAL, nullptr);
	int fd = -1;

	busy = false;
	made = false;
	if (h != INVALID_HANDLE_VALUE &&
	    !(made = (fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), 0)) != -1))
		CloseHandle(h);
	if (fd == -1)
		fd = _sopen(name, _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYWR,
		    _S_IREAD | _S_IWRITE);
	if (fd == -1) {
		busy = _doserrno == ERROR_SHARING_VIOLATION;
		errno = open_errno(name);
		return fd;
	}
	h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
	if (GetFileType(h) == FILE_TYPE_DISK && !far_byte(h, true) &&
	    GetLastError() == ERROR_LOCK_VIOLATION) {
		if (made)
			discard_made(fd, name);
		else
			_close(fd);
		busy = true;
		return -1;
	}
	return fd;
}

/*
 * The run's handle shares no deletion, so that no reader needs to: it is
 * closed first, and the file that the name then opens, not following a
 * link, is marked to go at its handle's close if it is the one made
 * (Vista on; on XP it is removed by its name, while that handle holds
 * it).
 */
void
discard_made(int fd, const char *name)
{
	typedef BOOL(WINAPI * set_info)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
	static const set_info set = kernel32<set_info>("SetFileInformationByHandle");
	file_id was{}, now{};
	bool known = id_of(fd, was);
	FILE_DISPOSITION_INFO gone;
	HANDLE h;

	close_fd(fd);
	if (!known)
		return;
	h = CreateFileA(name, DELETE | FILE_READ_ATTRIBUTES,
	    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
	    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
	if (h == INVALID_HANDLE_VALUE)
		return;
	if (id_of_handle(h, now) && same_id(was, now)) {
		gone.DeleteFile = TRUE;
		if (set != nullptr)
			set(h, FileDispositionInfo, &gone, sizeof gone);
		else
			DeleteFileA(name);
	}
	CloseHandle(h);
}

int
open_errno(const char *name)
{
	int e = errno;
	DWORD a;

	if (e == EACCES && (a = GetFileAttributesA(name)) != INVALID_FILE_ATTRIBUTES &&
	    (a & FILE_ATTRIBUTE_DIRECTORY) != 0)
		return EISDIR;
	return e;
}

int
open_query(const char *name)
{
	HANDLE h = CreateFileA(name, 0,
	    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
	    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	int fd;

	if (h == INVALID_HANDLE_VALUE)
		return -1;
	if ((fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY)) == -1)
		CloseHandle(h);
	return fd;
}

int
truncate_to_zero(int fd)
{
	return _chsize(fd, 0);
}

/*
 * Lets the stop handler, which runs on another thread, make a read that
 * blocks the main thread give up (Vista on; Wine 8 does not do it).
 */
static HANDLE main_thread = nullptr;

static void
watch_main_thread()
{
	DuplicateHandle(GetCurrentProcess(), GetCurrentThread(),
	    GetCurrentProcess(), &main_thread, 0, FALSE, DUPLICATE_SAME_ACCESS);
}

static void
cancel_main_read()
{
	typedef BOOL(WINAPI * cancel_io)(HANDLE);
	static const cancel_io cancel = kernel32<cancel_io>("CancelSynchronousIo");

	if (cancel != nullptr && main_thread != nullptr)
		cancel(main_thread);
}

/* The system's own call: _chsize stops at 2 GiB. */
void
cut_back(int fd, int64_t size)
{
	HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
	LARGE_INTEGER at;

	at.QuadPart = size;
	if (SetFilePointerEx(h, at, nullptr, FILE_BEGIN))
		SetEndOfFile(h);
}

/* The run's lock is let go first, as Windows asks, so that it goes at once. */
int
close_fd(int fd)
{
	HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));

	if (h != INVALID_HANDLE_VALUE)
		far_byte(h, false);
	return _close(fd);
}

void
set_binary(int fd)
{
	_setmode(fd, _O_BINARY);
}

int64_t
file_offset(int fd)
{
	return _lseeki64(fd, 0, SEEK_CUR);
}

/*
 * The system's code is cleared first: the runtime takes the last one
 * for its errno even when the system reported none.
 */
long
write_raw(int fd, const char *p, size_t n)
{
	SetLastError(0);
	_doserrno = 0;
	return _write(fd, p, static_cast<unsigned>(n));
}

long
read_raw(int fd, char *p, size_t n)
{
	return _read(fd, p, static_cast<unsigned>(n));
}

/*
 * msvcrt gives EINVAL for a pipe whose reader has gone; the system's own
 * code tells it apart (Wine gives ERROR_PIPE_NOT_CONNECTED), and it tells
 * a full disk.  Wine's msvcrt fails a short write, which only a full disk
 * makes, with EINVAL and no code, where msvcrt itself would give ENOSPC.
 * Wine ends a write that waits on a full pipe whose reader goes with
 * ERROR_INVALID_HANDLE, which msvcrt makes EBADF, on the pipe's own
 * handle.
 */
int
write_errno(int fd)
{
	unsigned long e = _doserrno;
	HANDLE h;

	if (e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL ||
	    (errno == EINVAL && e == 0))
		return ENOSPC;
	if (errno == EINVAL && (e == ERROR_BROKEN_PIPE || e == ERROR_NO_DATA ||
	    e == ERROR_PIPE_NOT_CONNECTED))
		return EPIPE;
	if (errno == EBADF && e == ERROR_INVALID_HANDLE &&
	    (h = reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != INVALID_HANDLE_VALUE &&
	    GetFileType(h) == FILE_TYPE_PIPE)
		return EPIPE;
	return errno != 0 ? errno : EIO;
}

/* _isatty is true for any character device, NUL too: a console has a mode. */
bool
is_terminal(int fd)
{
	HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
	DWORD mode;

	return h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_CHAR &&
	    GetConsoleMode(h, &mode);
}

/* A process has one console. */
bool
same_terminal(int a, int b)
{
	return is_terminal(a) && is_terminal(b);
}

/* The performance counter, which never fails from XP on. */
int64_t
clock_ms()
{
	static LARGE_INTEGER freq;
	LARGE_INTEGER now;

	if (freq.QuadPart == 0)
		QueryPerformanceFrequency(&freq);
	QueryPerformanceCounter(&now);
	return now.QuadPart / freq.QuadPart * 1000 +
	    now.QuadPart % freq.QuadPart * 1000 / freq.QuadPart;
}

static volatile sig_atomic_t *stop_asked;

/*
 * The handler runs on a thread of its own while the main one may be
 * blocked in a read, which it asks the system to give up; and not every
 * runtime resets the handler, so it does so itself.
 */
static void
on_stop(int sig)
{
	*stop_asked = sig;
	signal(sig, SIG_DFL);
	cancel_main_read();
}

void
catch_stops(volatile sig_atomic_t *asked)
{
	stop_asked = asked;
	watch_main_thread();
	/* The runtime starts with none ignored, unless the process set it so. */
	for (int sig : stop_set)
		if (signal(sig, on_stop) == SIG_IGN)
			signal(sig, SIG_IGN);
}

unsigned
hold_stops()
{
	return 0;
}

void
release_stops(unsigned)
{
}
