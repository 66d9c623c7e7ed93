// Preloaded into a run by bench/side_by_side.sh: as the process ends, its
// peak resident set (VmHWM, in KiB) goes to the file that PEAK_HOOK_OUT
// names.  /usr/bin/time cannot tell it: its figure is at least the size
// of its own forked copy before the exec, which is larger than this
// program.
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

__attribute__((destructor)) static void
report_peak()
{
	const char *out = getenv("PEAK_HOOK_OUT");
	char buf[4096];
	int fd;
	ssize_t n;

	if (out == nullptr || (fd = open("/proc/self/status", O_RDONLY)) < 0)
		return;
	n = read(fd, buf, sizeof buf - 1);
	close(fd);
	if (n <= 0)
		return;
	buf[n] = '\0';
	const char *p = strstr(buf, "VmHWM:");
	if (p == nullptr)
		return;
	p += 6;
	while (*p == ' ' || *p == '\t')
		p++;
	size_t len = strspn(p, "0123456789");
	if ((fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644)) < 0)
		return;
	if (write(fd, p, len) < 0 || write(fd, "\n", 1) < 0)
		len = 0;
	close(fd);
}
