/*
 * Runs the batch on a case file given as text or as an open stream, and returns its results, trace
 * and messages as strings. Text input goes into a scratch file first; run_streams then drives the
 * reader and the batch, and the outputs are read back afterwards. The capped run takes trace and
 * messages through pipes drained by threads. The reader and output buffers are static, so runs
 * must not overlap.
 */
#include "batch_harness.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <thread>
#include <unistd.h>
#endif

#include "batch.h"

namespace {

#ifdef _WIN32
const char null_device[] = "NUL";
#else
const char null_device[] = "/dev/null";
#endif

}  // namespace

#ifdef _WIN32
// msvcrt's tmpfile names can meet those of another process under Wine.
std::FILE *
scratch_file()
{
	static unsigned n = 0;
	char dir[MAX_PATH], name[MAX_PATH + 64];
	if (GetTempPathA(sizeof dir, dir) == 0)
		return nullptr;
	for (int tries = 0; tries < 100; tries++) {
		// n goes up on every try and across calls, so a name refused with EEXIST, which _O_EXCL
		// brings about, is not tried again at once.
		std::snprintf(name, sizeof name, "%scos_series_%lu_%u.tmp", dir,
		    static_cast<unsigned long>(GetCurrentProcessId()), n++);
		int fd = _open(name, _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY,
		    _S_IREAD | _S_IWRITE);
		if (fd != -1)
			return _fdopen(fd, "w+b");
		if (errno != EEXIST)
			return nullptr;
	}
	return nullptr;
}
#else
std::FILE *
scratch_file()
{
	return std::tmpfile();
}
#endif

namespace {

std::FILE *
holding(const std::string &s)
{
	std::FILE *f = scratch_file();
	if (f == nullptr)
		return nullptr;
	if (std::fwrite(s.data(), 1, s.size(), f) != s.size() || std::fflush(f) != 0) {
		std::fclose(f);
		return nullptr;
	}
	// A stream open for update must be repositioned between writing and reading; this also makes
	// the batch start at byte 0.
	std::rewind(f);
	return f;
}

std::string
read_all(std::FILE *f)
{
	std::string s;
	char buf[1 << 12];
	std::size_t n;
	std::rewind(f);
	while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
		s.append(buf, n);
	return s;
}

}  // namespace

bool
file_text(int fd, std::string &text)
{
	std::string raw;
	char buf[1 << 12];
	long n;
	text.clear();
	if (lseek(fd, 0, SEEK_SET) != 0)
		return false;
	while ((n = read(fd, buf, sizeof buf)) > 0)
		raw.append(buf, static_cast<std::size_t>(n));
#ifdef _WIN32
	// A pair's '\n' is reached only by the inner i++, so one seen here has no '\r' before it and
	// is refused: "a\r\nb" gives "a\nb", but "a\nb" gives false. A lone '\r' is kept.
	for (std::size_t i = 0; i < raw.size(); i++) {
		if (raw[i] == '\n')
			return false;
		if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
			i++;
		text += raw[i];
	}
#else
	text = raw;
#endif
	return true;
}

batch_run
run_batch_on(const std::string &input, trace_to trace, const volatile std::sig_atomic_t *stop)
{
	std::FILE *in = holding(input);
	return in != nullptr ? run_batch_from(in, trace, stop) : batch_run{};
}

namespace {

// Runs the batch of in as main runs it, with the result file on res, the
// trace on trace_fd (none when -1) and the messages on err.  Sets the
// outcome in got but for its texts; false when the batch did not run.
bool
run_streams(batch_run &got, std::FILE *in, int res, int trace_fd, std::FILE *err,
    const volatile std::sig_atomic_t *stop)
{
	static case_reader r;
	static out_file out, tr;
	batch_files f;

	f.msg.err = err;
	out_init(out, res, true);
	f.out = &out;
	if (trace_fd != -1) {
		out_init(tr, trace_fd, false);
		f.trace = f.msg.trace = &tr;
	}
	read_result start = reader_start(r, in, stop);
	// A stop sets ok yet returns false, so run_batch_from skips the texts and leaves them empty;
	// any other failed start leaves ok false.
	if (start == read_stop) {
		got.stopped_at_start = true;
		got.status = status_ok;
		got.ok = true;
	}
	if (start != read_ok)
		return false;
	got.status = finish_trace(f, run_batch(f, r));
	got.cases_done = f.cases_done;
	got.trace_errnum = f.trace != nullptr ? f.trace->errnum : 0;
	return true;
}

}  // namespace

batch_run
run_batch_from(std::FILE *in, trace_to trace, const volatile std::sig_atomic_t *stop)
{
	batch_run got;
	std::FILE *res = scratch_file(), *err = scratch_file();
	std::FILE *trf = nullptr;
	int trace_fd = -1;

	if (trace == trace_to::capture)
		trace_fd = (trf = scratch_file()) != nullptr ? fileno(trf) : -1;
	else if (trace == trace_to::failing)
		trace_fd = open(null_device, O_RDONLY);
	else if (trace == trace_to::discard)
		trace_fd = open(null_device, O_WRONLY);
	// trace_fd is -1 both for no trace and for a failed open, so only trace_to::none may go on
	// with it.
	if (in != nullptr && res != nullptr && err != nullptr &&
	    (trace == trace_to::none || trace_fd != -1) &&
	    run_streams(got, in, fileno(res), trace_fd, err, stop)) {
		got.ok = file_text(fileno(res), got.out) &&
		    (trf == nullptr || file_text(fileno(trf), got.trace));
		got.err = read_all(err);
	}
	for (std::FILE *fp : {in, res, err, trf})
		if (fp != nullptr)
			std::fclose(fp);
	// With capture, fclose(trf) has already closed trace_fd; a second close could hit a descriptor
	// reused since.
	if (trf == nullptr && trace_fd != -1)
		close(trace_fd);
	return got;
}

#ifndef _WIN32
namespace {

// A pipe whose bytes a thread of its own reads, until every writer has
// closed it, so that no write to it waits.
struct drained_pipe {
	int fd[2] = {-1, -1};
	std::string text;
	std::thread reader;

	// The thread keeps this and appends to text, so the object must stay in place, and text must
	// wait for the join in finish.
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
		// The reader sees the end only when no writing end is open, so this close must precede the
		// join. If open never ran, each step here is skipped.
		if (fd[1] != -1)
			close(fd[1]);
		if (reader.joinable())
			reader.join();
		if (fd[0] != -1)
			close(fd[0]);
	}
};

}  // namespace

batch_run
run_batch_capped(const std::string &input, rlim_t limit)
{
	batch_run got;
	std::FILE *in = holding(input), *res = scratch_file(), *err = nullptr;
	drained_pipe trace, msgs;

	if (in != nullptr && res != nullptr && trace.open() && msgs.open() &&
	    (err = fdopen(msgs.fd[1], "w")) != nullptr) {
		bool ran;
		// err owns the descriptor now and fclose will close it; -1 keeps finish from closing it
		// twice.
		msgs.fd[1] = -1;
		{
			size_limit cap(limit);
			ran = run_streams(got, in, fileno(res), trace.fd[1], err, nullptr);
		}
		got.ok = ran && file_text(fileno(res), got.out);
	}
	// err must be closed before msgs.finish: it holds the pipe's writing end, and the join would
	// otherwise wait for ever.
	for (std::FILE *fp : {in, res, err})
		if (fp != nullptr)
			std::fclose(fp);
	trace.finish();
	msgs.finish();
	got.trace = trace.text;
	got.err = msgs.text;
	return got;
}
#endif
