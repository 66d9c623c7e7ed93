/* The platform's calls on POSIX systems. */
#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

const bool crlf_lines = false;
const char *const help_switch = nullptr;
const char *const manual_ref = "man cos_series";

static const int stop_set[] = {SIGINT, SIGTERM, SIGHUP};

bool
guard_std_descriptors()
{
	for (int fd = 0; fd <= 2; fd++)
		if (fcntl(fd, F_GETFD) == -1 && errno == EBADF &&
		    open("/dev/null", O_RDONLY) != fd)
			return false;
	return true;
}

bool
same_file(int a, int b)
{
	struct stat x, y;

	return fstat(a, &x) == 0 && fstat(b, &y) == 0 && !S_ISCHR(x.st_mode) &&
	    x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

/*
 * The file is made only where none is (O_EXCL), so that the run knows
 * which it made.  One that is there, a link among them, is opened as it
 * is; a link to nothing makes its target, as an open that may create
 * does.  The lock covers the whole file and more, so that a byte-range
 * lock of another's anywhere in it (a Windows run's, through Wine) meets
 * it.  It is held until the descriptor is closed.
 */
int
open_alone(const char *name, bool &busy, bool &made)
{
	struct flock lk;
	struct stat st;
	int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);

	busy = false;
	made = fd != -1;
	if (fd == -1 && errno == EEXIST && (fd = open(name, O_WRONLY)) == -1 && errno == ENOENT)
		fd = open(name, O_WRONLY | O_CREAT, 0666);
	if (fd == -1 || (fstat(fd, &st) == 0 && S_ISCHR(st.st_mode)))
		return fd;
	memset(&lk, 0, sizeof lk);
	lk.l_type = F_WRLCK;
	lk.l_whence = SEEK_SET;
	if (fcntl(fd, F_SETLK, &lk) == -1 && (errno == EACCES || errno == EAGAIN)) {
		if (made)
			discard_made(fd, name);
		else
			close(fd);
		busy = true;
		return -1;
	}
	return fd;
}

/* Removed while the lock is held, by the name, if the name is not another's now. */
void
discard_made(int fd, const char *name)
{
	struct stat a, b;

	if (fstat(fd, &a) == 0 && lstat(name, &b) == 0 && a.st_dev == b.st_dev &&
	    a.st_ino == b.st_ino)
		unlink(name);
	close(fd);
}

int
open_errno(const char *)
{
	return errno;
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

void
cut_back(int fd, int64_t size)
{
	while (ftruncate(fd, static_cast<off_t>(size)) == -1 && errno == EINTR)
		;
}

int
close_fd(int fd)
{
	return close(fd);
}

void
set_binary(int)
{
}

int64_t
file_offset(int fd)
{
	return lseek(fd, 0, SEEK_CUR);
}

long
write_raw(int fd, const char *p, size_t n)
{
	return write(fd, p, n);
}

long
read_raw(int fd, char *p, size_t n)
{
	return read(fd, p, n);
}

int
write_errno(int)
{
	return errno != 0 ? errno : EIO;
}

bool
is_terminal(int fd)
{
	return isatty(fd) == 1;
}

bool
same_terminal(int a, int b)
{
	struct stat x, y;

	return is_terminal(a) && is_terminal(b) && fstat(a, &x) == 0 &&
	    fstat(b, &y) == 0 && x.st_rdev == y.st_rdev;
}

int64_t
clock_ms()
{
	struct timespec ts;

	clock_gettime(CLOCK_MONOTONIC, &ts);
	return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

static volatile sig_atomic_t *stop_asked;

static void
on_stop(int sig)
{
	*stop_asked = sig;
}

void
catch_stops(volatile sig_atomic_t *asked)
{
	struct sigaction sa, old;

	stop_asked = asked;
	memset(&sa, 0, sizeof sa);
	sa.sa_handler = on_stop;
	sigemptyset(&sa.sa_mask);
	sa.sa_flags = static_cast<int>(SA_RESETHAND);
	for (int sig : stop_set)
		if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
			sigaction(sig, &sa, nullptr);
	signal(SIGPIPE, SIG_IGN);
	signal(SIGXFSZ, SIG_IGN);
}

unsigned
hold_stops()
{
	sigset_t set, before;
	unsigned held = 0, bit = 1;

	sigemptyset(&set);
	for (int sig : stop_set)
		sigaddset(&set, sig);
	sigprocmask(SIG_BLOCK, &set, &before);
	for (int sig : stop_set) {
		if (sigismember(&before, sig) == 1)
			held |= bit;
		bit <<= 1;
	}
	return held;
}

void
release_stops(unsigned before)
{
	sigset_t set;
	unsigned bit = 1;

	sigemptyset(&set);
	for (int sig : stop_set) {
		if ((before & bit) == 0)
			sigaddset(&set, sig);
		bit <<= 1;
	}
	sigprocmask(SIG_UNBLOCK, &set, nullptr);
}
