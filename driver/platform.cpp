#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32
/* A call of Vista's, looked up so that the program still starts on XP. */
template <typename F>
static F
kernel32(const char *name)
{
	FARPROC p = GetProcAddress(GetModuleHandleA("kernel32.dll"), name);

	return reinterpret_cast<F>(reinterpret_cast<void (*)(void)>(p));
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
 * Only files on disk have an identity.  Wine gives no volume for a
 * handle that a POSIX parent opened (a shell's redirection), but it
 * gives the file index by another call.
 */
static bool
id_of(int fd, file_id &id)
{
	typedef BOOL(WINAPI * info_ex)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
	static const info_ex get_ex = kernel32<info_ex>("GetFileInformationByHandleEx");
	HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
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

bool
same_file(int a, int b)
{
	file_id x{}, y{};

	if (!id_of(a, x) || !id_of(b, y) || x.idx != y.idx)
		return false;
	if (x.vol_known && y.vol_known)
		return x.vol == y.vol;
	return x.times_known && y.times_known && x.changed == y.changed &&
	    x.created == y.created;
}

int
open_alone(const char *name, bool &busy)
{
	int fd = _sopen(name, _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYWR,
	    _S_IREAD | _S_IWRITE);

	busy = fd == -1 && _doserrno == ERROR_SHARING_VIOLATION;
	return fd;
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

static HANDLE main_thread = nullptr;

void
watch_main_thread()
{
	DuplicateHandle(GetCurrentProcess(), GetCurrentThread(),
	    GetCurrentProcess(), &main_thread, 0, FALSE, DUPLICATE_SAME_ACCESS);
}

void
cancel_main_read()
{
	typedef BOOL(WINAPI * cancel_io)(HANDLE);
	static const cancel_io cancel = kernel32<cancel_io>("CancelSynchronousIo");

	if (cancel != nullptr && main_thread != nullptr)
		cancel(main_thread);
}
#else
bool
same_file(int a, int b)
{
	struct stat x, y;

	return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev &&
	    x.st_ino == y.st_ino;
}

/* The lock is held until the descriptor is closed. */
int
open_alone(const char *name, bool &busy)
{
	struct flock lk;
	int fd = open(name, O_WRONLY | O_CREAT, 0666);

	busy = false;
	if (fd == -1)
		return fd;
	memset(&lk, 0, sizeof lk);
	lk.l_type = F_WRLCK;
	lk.l_whence = SEEK_SET;
	if (fcntl(fd, F_SETLK, &lk) == -1 && (errno == EACCES || errno == EAGAIN)) {
		close(fd);
		busy = true;
		return -1;
	}
	return fd;
}

int
open_query(const char *)
{
	return -1;
}

int
truncate_to_zero(int fd)
{
	return ftruncate(fd, 0);
}
#endif
