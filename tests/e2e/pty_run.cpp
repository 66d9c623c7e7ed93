/*
 * pty_run [-o] LOG COMMAND [ARG...]: runs COMMAND with its standard error
 * on a new pseudo-terminal, and its standard output too with -o, and
 * writes what the terminal is given to LOG (a file or a FIFO) as it
 * comes.  The terminal is raw, so that the bytes pass unchanged.  Exits
 * with the command's status, or 128 and the signal that ended it.
 */
#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

static int
usage()
{
	fputs("usage: pty_run [-o] log command [arg ...]\n", stderr);
	return 2;
}

/* Copies what the terminal is given until no one holds its other side. */
static void
copy_out(int master, int log)
{
	char buf[1 << 12];
	ssize_t n;

	for (;;) {
		n = read(master, buf, sizeof buf);
		if (n == -1 && errno == EINTR)
			continue;
		if (n <= 0)
			return;
		for (ssize_t done = 0; done < n;) {
			ssize_t w = write(log, buf + done, static_cast<size_t>(n - done));
			if (w == -1 && errno == EINTR)
				continue;
			if (w <= 0)
				return;
			done += w;
		}
	}
}

int
main(int argc, char *argv[])
{
	struct termios raw;
	int master, slave, log, status, arg = 1;
	bool out = false;
	pid_t pid;

	if (arg < argc && strcmp(argv[arg], "-o") == 0) {
		out = true;
		arg++;
	}
	if (arg + 1 >= argc)
		return usage();
	if ((log = open(argv[arg], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) == -1) {
		perror(argv[arg]);
		return 2;
	}
	arg++;
	memset(&raw, 0, sizeof raw);
	cfmakeraw(&raw);
	if (openpty(&master, &slave, nullptr, &raw, nullptr) == -1) {
		perror("pty_run: openpty");
		return 2;
	}
	if ((pid = fork()) == -1) {
		perror("pty_run: fork");
		return 2;
	}
	if (pid == 0) {
		close(master);
		setsid();
		ioctl(slave, TIOCSCTTY, 0);
		dup2(slave, 2);
		if (out)
			dup2(slave, 1);
		if (slave > 2)
			close(slave);
		execvp(argv[arg], argv + arg);
		perror("pty_run: exec");
		_exit(127);
	}
	close(slave);
	copy_out(master, log);
	close(master);
	close(log);
	while (waitpid(pid, &status, 0) == -1)
		if (errno != EINTR) {
			perror("pty_run: waitpid");
			return 2;
		}
	if (WIFSIGNALED(status))
		return 128 + WTERMSIG(status);
	return WEXITSTATUS(status);
}
