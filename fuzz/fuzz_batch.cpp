// libFuzzer target: arbitrary bytes as the case file, through run_batch
// as main runs it, with the result lines, trace and messages in memory.
//
// Invariants checked for every input:
//   - the exit status is 0 or 1 (memory streams do not fail), and 0
//     exactly when no message was written;
//   - the lines are those of cases read in full, in order, and each one
//     is exactly the line its case's values give;
//   - with status 0, every counted case has its line.
// The cases are found by a separate parse of the same bytes with sscanf.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "batch.h"
#include "cos_series.h"

namespace {

std::FILE *
null_stream()
{
	static std::FILE *f = std::fopen("/dev/null", "w");
	return f;
}

[[noreturn]] void
fail(const char *what, const std::string &detail)
{
	std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.c_str());
	std::abort();
}

struct parsed {
	int count = -1;		/* -1: no count */
	std::vector<std::string> lines;	/* the line of each case read in full */
};

// Reads the count and then whole cases until a field fails.  A NUL ends
// the text here; in the stream it is a byte no field converts, so the
// cases read in full are the same.
parsed
expected_lines(const std::string &text)
{
	parsed p;
	const char *s = text.c_str();
	int used, type;
	double x, param;
	char line[1024];	// %.12lf of the largest double takes 322 bytes

	if (std::sscanf(s, "%d%n", &p.count, &used) != 1)
		return p;
	s += used;
	for (int i = 0; i < p.count; i++) {
		if (std::sscanf(s, "%d%n", &type, &used) != 1)
			break;
		s += used;
		if (std::sscanf(s, "%lf%n", &x, &used) != 1)
			break;
		s += used;
		if (std::sscanf(s, "%lf%n", &param, &used) != 1)
			break;
		s += used;
		double r;
		if (type == 1)
			r = cos_N(x, term_count(param));
		else if (type == 2)
			r = cos_delta(x, param, null_stream());
		else {
			p.lines.emplace_back();	/* no line for this case */
			continue;
		}
		std::snprintf(line, sizeof line, "Case %d: cos(%.3lf) = %.12lf\n", i + 1, x, r);
		p.lines.emplace_back(line);
	}
	return p;
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	std::string text(reinterpret_cast<const char *>(data), size);
	char *out_buf = nullptr, *err_buf = nullptr;
	std::size_t out_len = 0, err_len = 0;

	std::FILE *in = size > 0 ? fmemopen(text.data(), size, "r") : std::fopen("/dev/null", "r");
	std::FILE *out = open_memstream(&out_buf, &out_len);
	std::FILE *err = open_memstream(&err_buf, &err_len);
	if (in == nullptr || out == nullptr || err == nullptr)
		fail("scratch streams", std::strerror(errno));
	int status = run_batch({in, out, null_stream(), err, "cos_input.dat", "cos_output.dat"});
	std::fclose(in);
	std::fclose(out);
	std::fclose(err);
	std::string got(out_buf, out_len), msgs(err_buf, err_len);
	std::free(out_buf);
	std::free(err_buf);

	if (status != status_ok && status != status_bad_input)
		fail("exit status", std::to_string(status));
	if ((status == status_ok) != msgs.empty())
		fail("status 0 exactly when there is no message",
		    std::to_string(status) + " with messages:\n" + msgs);

	parsed p = expected_lines(text);
	std::string want;
	for (const std::string &l : p.lines)
		want += l;
	if (got != want)
		fail("result lines", "expected:\n" + want + "actual:\n" + got);
	if (status == status_ok && static_cast<int>(p.lines.size()) != p.count)
		fail("status 0 with cases missing", std::to_string(p.lines.size()) + " of " +
		    std::to_string(p.count));
	return 0;
}
