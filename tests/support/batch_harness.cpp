#include "batch_harness.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <thread>
#include <unistd.h>
#endif

#include "run.h"

namespace {

#ifdef _WIN32
const char null_device[] = "NUL";
#else
const char null_device[] = "/dev/null";
#endif

// A folder of this process alone, made in the system's folder for
// scratch files and made the working directory for the life of the
// object, with the result file that the program names by default in it:
// so that the messages name that file as the program's do, and runs at
// the same time do not meet.
struct scratch_folder {
	std::string old, dir;
	bool ok = false;

	scratch_folder();
	~scratch_folder()
	{
		if (ok)
			std::remove("cos_output.dat");
		if ((old.empty() || chdir(old.c_str()) == 0) && !dir.empty())
			rmdir(dir.c_str());
	}
};

}  // namespace

#ifdef _WIN32
scratch_folder::scratch_folder()
{
	static unsigned n = 0;
	char cwd[MAX_PATH], tmp[MAX_PATH], name[MAX_PATH + 64];
	if (_getcwd(cwd, sizeof cwd) == nullptr || GetTempPathA(sizeof tmp, tmp) == 0)
		return;
	for (int tries = 0; tries < 100 && dir.empty(); tries++) {
		std::snprintf(name, sizeof name, "%scos_series_%lu_%u", tmp,
		    static_cast<unsigned long>(GetCurrentProcessId()), n++);
		if (_mkdir(name) == 0)
			dir = name;
		else if (errno != EEXIST)
			return;
	}
	if (!dir.empty() && _chdir(dir.c_str()) == 0) {
		old = cwd;
		ok = true;
	}
}
#else
scratch_folder::scratch_folder()
{
	char cwd[4096];
	const char *tmp = std::getenv("TMPDIR");
	std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
	    "/cos_series_XXXXXX";
	if (getcwd(cwd, sizeof cwd) == nullptr || mkdtemp(name.data()) == nullptr)
		return;
	dir = name;
	if (chdir(dir.c_str()) == 0) {
		old = cwd;
		ok = true;
	}
}
#endif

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
file_bytes(int fd, std::string &raw)
{
	char buf[1 << 12];
	long n;
	raw.clear();
	if (lseek(fd, 0, SEEK_SET) != 0)
		return false;
	while ((n = read(fd, buf, sizeof buf)) > 0)
		raw.append(buf, static_cast<std::size_t>(n));
	return n == 0;
}

bool
file_text(int fd, std::string &text)
{
	std::string raw;
	text.clear();
	if (!file_bytes(fd, raw))
		return false;
#ifdef _WIN32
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

// Runs the batch of the case file, held open as in or else named cases,
// through run_files, as the program runs it: the results in the file
// named results, the trace on a standard output of trace_fd (none when
// -1), and the messages on err.  Sets the outcome in got but for its
// texts.
void
run_through(batch_run &got, std::FILE *in, const char *cases, const char *results, int trace_fd,
    std::FILE *err, const volatile std::sig_atomic_t *stop)
{
	static const volatile std::sig_atomic_t never = 0;
	run_request q;
	batch_files f;

	q.cases = cases;
	q.cases_held = in;
	q.results = results;
	if (trace_fd != -1) {
		q.trace = "-";
		q.std_out = trace_fd;
	}
	q.msg.err = err;
	got.status = run_files(q, f, stop != nullptr ? stop : &never);
	got.cases_done = f.cases_done;
	got.trace_errnum = f.trace.out != nullptr ? f.trace.out->errnum : 0;
}

// The text of the file named name, as file_text reads it, and whether it exists.
bool
named_text(const char *name, std::string &text, bool &made)
{
	std::FILE *fp = std::fopen(name, "rb");
	made = fp != nullptr;
	if (fp == nullptr) {
		text.clear();
		return true;
	}
	bool ok = file_text(fileno(fp), text);
	std::fclose(fp);
	return ok;
}

}  // namespace

batch_run
run_batch_from(std::FILE *in, trace_to trace, const volatile std::sig_atomic_t *stop)
{
	batch_run got;
	scratch_folder here;
	std::FILE *err = scratch_file(), *trf = nullptr;
	int trace_fd = -1;

	if (trace == trace_to::capture)
		trace_fd = (trf = scratch_file()) != nullptr ? fileno(trf) : -1;
	else if (trace == trace_to::failing)
		trace_fd = open(null_device, O_RDONLY);
	else if (trace == trace_to::discard)
		trace_fd = open(null_device, O_WRONLY);
	if (in != nullptr && here.ok && err != nullptr &&
	    (trace == trace_to::none || trace_fd != -1)) {
		run_through(got, in, inputFilename, outputFilename, trace_fd, err, stop);
		got.ok = named_text(outputFilename, got.out, got.results_made) &&
		    (trf == nullptr || file_text(fileno(trf), got.trace));
		got.err = read_all(err);
	}
	for (std::FILE *fp : {in, err, trf})
		if (fp != nullptr)
			std::fclose(fp);
	if (trf == nullptr && trace_fd != -1)
		close(trace_fd);
	return got;
}

batch_run
run_batch_named(const char *cases, const char *results, const volatile std::sig_atomic_t *stop)
{
	batch_run got;
	std::FILE *err = scratch_file();

	if (err != nullptr) {
		run_through(got, nullptr, cases, results, -1, err, stop);
		std::FILE *fp = std::fopen(results, "rb");
		if ((got.results_made = fp != nullptr)) {
			got.out = read_all(fp);
			std::fclose(fp);
		}
		got.ok = true;
		got.err = read_all(err);
		std::fclose(err);
	}
	return got;
}

#ifndef _WIN32
batch_run
run_batch_capped(const std::string &input, rlim_t limit)
{
	batch_run got;
	scratch_folder here;
	std::FILE *in = holding(input), *err = nullptr;
	drained_pipe trace, msgs;

	if (in != nullptr && here.ok && trace.open() && msgs.open() &&
	    (err = fdopen(msgs.fd[1], "w")) != nullptr) {
		msgs.fd[1] = -1;
		{
			size_limit cap(limit);
			run_through(got, in, inputFilename, outputFilename, trace.fd[1], err, nullptr);
		}
		std::fflush(err);
		got.ok = named_text(outputFilename, got.out, got.results_made);
	}
	for (std::FILE *fp : {in, err})
		if (fp != nullptr)
			std::fclose(fp);
	trace.finish();
	msgs.finish();
	got.trace = trace.text;
	got.err = msgs.text;
	return got;
}
#endif
