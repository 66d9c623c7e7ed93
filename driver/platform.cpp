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

/* Device and inode, or volume serial number and file index. */
struct file_id {
	unsigned long long dev, ino;
};

#ifdef _WIN32
static bool
id_of(int fd, file_id &id)
{
	BY_HANDLE_FILE_INFORMATION bi;
	HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));

	if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &bi))
		return false;
	id.dev = bi.dwVolumeSerialNumber;
	id.ino = static_cast<unsigned long long>(bi.nFileIndexHigh) << 32 |
	    bi.nFileIndexLow;
	return true;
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
#else
static bool
id_of(int fd, file_id &id)
{
	struct stat st;

	if (fstat(fd, &st) != 0)
		return false;
	id.dev = static_cast<unsigned long long>(st.st_dev);
	id.ino = static_cast<unsigned long long>(st.st_ino);
	return true;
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

bool
same_file(int a, int b)
{
	file_id x, y;

	return id_of(a, x) && id_of(b, y) && x.dev == y.dev && x.ino == y.ino;
}
