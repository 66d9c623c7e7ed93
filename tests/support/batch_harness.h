// The case batch run on a case file held in memory, as the program runs
// it, through run_files, with the result lines, the trace and the
// messages captured: the case file is held open, as standard input is,
// and named cos_input.dat; the results go to a scratch file of its own,
// opened by its name; the trace goes to a standard output of its own.
// The unit tests, the fuzzer and the benchmarks share it.  Scratch files
// are made in the system's folder for them, so it runs on every platform
// the program does.
#ifndef BATCH_HARNESS_H
#define BATCH_HARNESS_H

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#ifndef _WIN32
#include <cerrno>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#endif

// What becomes of the trace.
enum class trace_to {
	none,		// no trace at all
	capture,	// kept, in batch_run::trace
	failing,	// a stream on which every write fails (EBADF)
	discard,	// written, and thrown away
};

struct batch_run {
	std::string out, trace, err;	// each line ends in '\n'
	int status = -1;
	std::int32_t cases_done = 0;
	int trace_errnum = 0;
	bool results_made = false;	// the run made its result file
	bool ok = false;		// the scratch streams worked
};

batch_run run_batch_on(const std::string &input, trace_to trace = trace_to::none,
    const volatile std::sig_atomic_t *stop = nullptr);

// The same with the case file read from in, which it closes.
batch_run run_batch_from(std::FILE *in, trace_to trace = trace_to::none,
    const volatile std::sig_atomic_t *stop = nullptr);

// The batch of the case file named cases into the result file named
// results, both the caller's, with no trace; out is the bytes of results
// after the run, and results_made whether it exists.
batch_run run_batch_named(const char *cases, const char *results,
    const volatile std::sig_atomic_t *stop = nullptr);

// A scratch file of this process alone, open for update in binary and
// removed when closed: under Wine, msvcrt's tmpfile names can meet those
// of another process.
std::FILE *scratch_file();

#ifndef _WIN32
// The file-size limit of the process, for the life of the object, with
// SIGXFSZ ignored, so that a write past it fails with EFBIG.
struct size_limit {
	rlimit old;
	explicit size_limit(rlim_t bytes)
	{
		getrlimit(RLIMIT_FSIZE, &old);
		rlimit lim = old;
		lim.rlim_cur = bytes;
		std::signal(SIGXFSZ, SIG_IGN);
		setrlimit(RLIMIT_FSIZE, &lim);
	}
	~size_limit()
	{
		setrlimit(RLIMIT_FSIZE, &old);
		std::signal(SIGXFSZ, SIG_DFL);
	}
};

// A pipe whose bytes a thread of its own reads, until every writer has
// closed it, so that no write to it waits.
struct drained_pipe {
	int fd[2] = {-1, -1};
	std::string text;
	std::thread reader;

	bool open()
	{
		if (pipe(fd) != 0)
			return false;
		reader = std::thread([this] {
			char buf[1 << 12];
			ssize_t n;
			while ((n = read(fd[0], buf, sizeof buf)) != 0)
				if (n > 0)
					text.append(buf, static_cast<std::size_t>(n));
				else if (errno != EINTR)
					break;
		});
		return true;
	}
	// Closes the writing end, if it is still its own, and waits for the
	// reader.
	void finish()
	{
		if (fd[1] != -1)
			close(fd[1]);
		if (reader.joinable())
			reader.join();
		if (fd[0] != -1)
			close(fd[0]);
	}
};

// The batch with a result file that takes limit bytes, and the trace and
// the messages captured through pipes, which the limit does not reach.
batch_run run_batch_capped(const std::string &input, rlim_t limit);
#endif

// The bytes of the file open on fd, as they are; false on a fault.
bool file_bytes(int fd, std::string &raw);

// The text of a scratch file written by the program, with CR LF as '\n';
// false where a line end is not the platform's.
bool file_text(int fd, std::string &text);

#endif
