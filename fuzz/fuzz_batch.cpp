// libFuzzer target: arbitrary bytes as the case file, through run_batch
// as main runs it, with the result lines and messages captured.
//
// Invariants checked for every input:
//   - the exit status is 0 or 1 (scratch files do not fail), and 0
//     exactly when no message was written;
//   - the lines are those of cases read in full, in order, and each one
//     is exactly the line its case's values give;
//   - each message names the line, case and field it is about, and a
//     refused count says whether the file looks like UTF-16;
//   - with status 0, every counted case has its line.
// The cases are found by a separate parse of the same bytes: tokens split
// at isspace, integers by strtoll, reals by strtod, each in full.  Each
// real token and each line is also checked against the program's own
// number text, read_real, format_line and put_line, with number_text_of.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "batch.h"
#include "batch_harness.h"
#include "cos_series.h"
#include "format_line.h"
#include "number_text.h"

namespace {

[[noreturn]] void
fail(const char *what, const std::string &detail)
{
	std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.c_str());
	std::abort();
}

struct parsed {
	int count = -1;			/* -1: no count */
	std::vector<std::string> lines;	/* the line of each case read in full */
	std::vector<std::string> msgs;	/* each message, or its start */
};

struct tokens {
	const std::string &text;
	std::size_t at = 0;
	std::size_t counted = 0;	/* line ends before here are in lines */
	long lines = 1;

	// The next token and the line it starts on; false at the end, with
	// line the last line of the text.
	bool next(std::string &tok, long &line)
	{
		while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
			at++;
		std::size_t from = at;
		while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
			at++;
		tok = text.substr(from, at - from);
		// A line ends at CR, at LF, or at CR LF, once; at the end of the
		// text, the last line end belongs to the line it ends.
		std::size_t upto = from;
		if (tok.empty() && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
			upto = text.size() - 2;
		else if (tok.empty() && !text.empty() && (text.back() == '\n' || text.back() == '\r'))
			upto = text.size() - 1;
		for (; counted < upto; counted++)
			lines += text[counted] == '\r' ||
			    (text[counted] == '\n' && (counted == 0 || text[counted - 1] != '\r'));
		line = lines;
		return !tok.empty();
	}
};

// The program's own number text: each line and each value must be what
// snprintf and strtod give, byte for byte and bit for bit.
void
check_read_real(const std::string &tok, bool whole, double v)
{
	double got = 0.0;
	bool ok = read_real(tok.c_str(), tok.size(), &got);
	if (ok != whole || (ok && std::memcmp(&got, &v, sizeof v) != 0))
		fail("read_real against strtod", tok);
}

void
check_format(const char *fmt, int i, double a, double b)
{
	char want[1024], got[1024];
	int n = std::snprintf(want, sizeof want, fmt, i, a, b);
	if (format_line(got, sizeof got, fmt, i, a, b) != n || std::strcmp(want, got) != 0)
		fail("format_line against snprintf", std::string(want) + "\n" + got);
}

// put(buf, size) against snprintf's line want of n bytes, at the full
// room and cut to size: the same length, want's first bytes and a NUL,
// and nothing written past them.
template <typename Put>
void
check_cut(const char *what, const char *want, int n, std::size_t size, Put put)
{
	char got[1024 + 8];
	std::size_t len = static_cast<std::size_t>(n);
	if (put(got, std::size_t{1024}) != n || std::strcmp(want, got) != 0)
		fail(what, std::string(want) + "\n" + got);
	size %= len + 2;
	std::memset(got, 0x7f, sizeof got);
	std::size_t cut = size == 0 ? 0 : std::min(len, size - 1);
	bool same = put(got, size) == n && std::memcmp(want, got, cut) == 0 &&
	    (size == 0 || got[cut] == '\0');
	for (std::size_t j = size == 0 ? 0 : cut + 1; same && j < size + 8; j++)
		same = got[j] == 0x7f;
	if (!same)
		fail(what, std::string(want) + "\ncut to " + std::to_string(size) + ": " +
		    std::string(got, cut));
}

// A trace step's two lines by put_line_pair, with v in the first and
// the text of w in the second, against snprintf: whole when size has
// room for them and their NUL, else -1 with nothing outside size, and
// v's text kept, as "%.6f" writes it.
void
check_pair(double v, double w, std::size_t size)
{
	static const line_format cosn = LINE_FORMAT("CosN: %lf\n"),
	    cosn1 = LINE_FORMAT("CosNMinus1: %lf\n");
	static const line_pair step = line_pair_of(cosn, cosn1);
	char want[2048], got[2048 + 8], text[512];
	number_text t0, t1;
	number_text_of(t1, w, 6);
	int n = std::snprintf(want, sizeof want, "CosN: %lf\nCosNMinus1: %lf\n", v, w);
	int k = std::snprintf(text, sizeof text, "%.6f", v);
	std::size_t len = static_cast<std::size_t>(n);
	size %= len + 40;
	std::memset(got, 0x7f, sizeof got);
	int m = put_line_pair(got, size, step, v, &t0, t1);
	bool same = size > len ? m == n && std::memcmp(want, got, len + 1) == 0 : m == -1;
	same = same && t0.len == k && std::strcmp(text, t0.s) == 0;
	for (std::size_t j = size; same && j < size + 8; j++)
		same = got[j] == 0x7f;
	if (!same)
		fail("put_line_pair against snprintf", std::string(want) + "\nin " +
		    std::to_string(size) + ": " + std::to_string(m) + " " +
		    std::string(got, m > 0 ? static_cast<std::size_t>(m) : 0) + "\ntext " + t0.s);
	// The same two values as a run after w: the pairs put are the first
	// of snprintf's, and the text kept is the last one's.
	double v2[2] = {v, w};
	int k2 = std::snprintf(want, sizeof want, "CosN: %lf\nCosNMinus1: %lf\nCosN: %lf\nCosNMinus1: %lf\n",
	    v, w, w, v);
	int done = 0;
	number_text_of(t0, w, 6);
	std::memset(got, 0x7f, sizeof got);
	size = size % 2 ? std::size_t{2048} : size % (static_cast<std::size_t>(k2) + 200);
	m = put_line_pairs(got, size, step, v2, 2, &t0, &done);
	same = m >= 0 && m <= k2 && std::memcmp(want, got, static_cast<std::size_t>(m)) == 0;
	if (done == 0)
		same = same && m == 0;
	else if (done == 1)
		same = same && m == n && std::strcmp(text, t0.s) == 0;
	else {
		k = std::snprintf(text, sizeof text, "%.6f", w);
		same = same && done == 2 && m == k2 && std::strcmp(text, t0.s) == 0;
	}
	for (std::size_t j = size; same && j < size + 8; j++)
		same = got[j] == 0x7f;
	if (!same)
		fail("put_line_pairs against snprintf", std::string(want) + "\nin " +
		    std::to_string(size) + ": " + std::to_string(m) + " pairs " + std::to_string(done));
	// A pair of bare conversions, whose run takes each second line's text
	// from fewer than 16 bytes back: the same bytes as snprintf's.
	static const line_format bare = LINE_FORMAT("%lf");
	static const line_pair tight = line_pair_of(bare, bare);
	double v3[3] = {v, w, v};
	k2 = std::snprintf(want, sizeof want, "%lf%lf%lf%lf%lf%lf", v, w, w, v, v, w);
	number_text_of(t0, w, 6);
	m = put_line_pairs(got, sizeof got - 8, tight, v3, 3, &t0, &done);
	if (m < 0 || std::memcmp(want, got, static_cast<std::size_t>(m)) != 0 || (done == 3 && m != k2))
		fail("put_line_pairs of bare pairs against snprintf", std::string(want) + "\ngot " +
		    std::string(got, m > 0 ? static_cast<std::size_t>(m) : 0));
}

// The program's lines by put_line, from values and from number texts,
// and the texts themselves, against snprintf, cut at a room size that
// the input chooses.
void
check_put_line(int i, double x, double param, double r, std::size_t size)
{
	static const line_format result = LINE_FORMAT("Case %d: cos(%.3lf) = %.12lf\n"),
	    detla = LINE_FORMAT("Detla: %lf\n"), cosn = LINE_FORMAT("CosN: %lf\n");
	char want[1024];
	number_text t;
	int n = std::snprintf(want, sizeof want, "Case %d: cos(%.3lf) = %.12lf\n", i, x, r);
	check_cut("put_line of a result line against snprintf", want, n, size,
	    [&](char *b, std::size_t m) { return put_line(b, m, result, i, x, r); });
	n = std::snprintf(want, sizeof want, "Detla: %lf\n", param);
	check_cut("put_line of a Detla line against snprintf", want, n, size,
	    [&](char *b, std::size_t m) { return put_line(b, m, detla, param); });
	number_text_of(t, x, 6);
	n = std::snprintf(want, sizeof want, "CosN: %lf\n", x);
	check_cut("put_line of a number text against snprintf", want, n, size,
	    [&](char *b, std::size_t m) { return put_line(b, m, cosn, t); });
	for (int prec : {3, 12}) {
		double v = prec == 3 ? x : r;
		number_text_of(t, v, prec);
		n = std::snprintf(want, sizeof want, "%.*f", prec, v);
		if (t.len != n || std::strcmp(want, t.s) != 0)
			fail("number_text_of against snprintf", std::string(want) + "\n" + t.s);
	}
	check_pair(r, param, size);
}

// Why the token is refused as an integer in the 32-bit range, or null.
const char *
bad_int(const std::string &tok, int &v)
{
	char *end;
	errno = 0;
	long long n = std::strtoll(tok.c_str(), &end, 10);
	if (tok.size() > token_max)
		return "too long";
	if (end != tok.data() + tok.size())
		return "not an integer";
	if (errno == ERANGE || n < INT32_MIN || n > INT32_MAX)
		return "out of range";
	v = static_cast<int>(n);
	return nullptr;
}

const char *
bad_real(const std::string &tok, double &v)
{
	char *end;
	v = std::strtod(tok.c_str(), &end);
	bool whole = !tok.empty() && end == tok.data() + tok.size();
	check_read_real(tok, whole, v);
	if (tok.size() > token_max)
		return "too long";
	return whole ? nullptr : "not a number";
}

// Whether the count's token says the file is UTF-16: a mark at the very
// start, or NULs at every other byte of its first token_max bytes, with
// printable ASCII between.
bool
utf16_count(const std::string &raw, const std::string &tok)
{
	if (raw.compare(0, 2, "\xff\xfe") == 0 || raw.compare(0, 2, "\xfe\xff") == 0)
		return true;
	std::size_t n = std::min<std::size_t>(tok.size(), token_max);
	bool nul_first = tok[0] == '\0';
	if (n < 2)
		return false;
	for (std::size_t i = 0; i < n; i++) {
		unsigned char c = static_cast<unsigned char>(tok[i]);
		bool want_nul = (i % 2 == 0) == nul_first;
		if (want_nul ? c != 0 : !(c > 0x20 && c < 0x7f))
			return false;
	}
	return true;
}

std::string
at(long line)
{
	return "cos_series: cos_input.dat:" + std::to_string(line) + ": ";
}

// Reads the count and then whole cases until a field fails.
parsed
expected(const std::string &raw)
{
	parsed p;
	std::string text = raw.compare(0, 3, "\xef\xbb\xbf") == 0 ? raw.substr(3) : raw;
	tokens t{text};
	std::string tok;
	long line;
	int count;

	if (!t.next(tok, line)) {
		p.msgs.push_back(at(line) + "case count: unexpected end of file");
		return p;
	}
	if (bad_int(tok, count) != nullptr) {
		p.msgs.push_back(at(line) + "case count: " +
		    (utf16_count(raw, tok) ? "the file looks like UTF-16; save it as ASCII or UTF-8" : "\""));
		return p;
	}
	if (count < 0) {
		p.msgs.push_back(at(line) + "case count: " + std::to_string(count) + " is negative");
		return p;
	}
	p.count = count;
	for (int i = 0; i < count; i++) {
		std::string head = "case " + std::to_string(i + 1) + ": ";
		int type;
		double x, param;
		long type_line;
		if (!t.next(tok, line) || bad_int(tok, type) != nullptr) {
			p.msgs.push_back(at(line) + head + "type: ");
			break;
		}
		type_line = line;
		if (!t.next(tok, line) || bad_real(tok, x) != nullptr) {
			p.msgs.push_back(at(line) + head + "x: ");
			break;
		}
		if (!t.next(tok, line) || bad_real(tok, param) != nullptr) {
			p.msgs.push_back(at(line) + head + "parameter: ");
			break;
		}
		double r;
		if (type == 1)
			r = cos_N(x, term_count(param));
		else if (type == 2)
			r = cos_delta(x, param, nullptr);
		else {
			p.msgs.push_back(at(type_line) + head + "type: " + std::to_string(type) +
			    " is not 1 or 2");
			continue;
		}
		char line_text[1024];	// %.12lf of the largest double takes 322 bytes
		check_format("Case %d: cos(%.3lf) = %.12lf\n", i + 1, x, r);
		check_format("%d CosN: %lf\nDetla: %lf\n", i + 1, x, param);
		check_put_line(i + 1, x, param, r, static_cast<std::size_t>(t.at) * 31 + tok.size());
		std::snprintf(line_text, sizeof line_text, "Case %d: cos(%.3lf) = %.12lf\n", i + 1,
		    x, r);
		p.lines.emplace_back(line_text);
	}
	return p;
}

// The lines of the text, without their line ends.
std::vector<std::string>
split(const std::string &text)
{
	std::vector<std::string> v;
	for (std::size_t from = 0, nl; from < text.size(); from = nl + 1) {
		nl = text.find('\n', from);
		if (nl == std::string::npos)
			nl = text.size();
		v.push_back(text.substr(from, nl - from));
	}
	return v;
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	std::string text(reinterpret_cast<const char *>(data), size);
	batch_run run = run_batch_on(text, trace_to::discard);
	if (!run.ok)
		fail("scratch streams", std::strerror(errno));
	int status = run.status;
	const std::string &got = run.out, &msgs = run.err;

	if (status != status_ok && status != status_bad_input)
		fail("exit status", std::to_string(status));
	if ((status == status_ok) != msgs.empty())
		fail("status 0 exactly when there is no message",
		    std::to_string(status) + " with messages:\n" + msgs);

	parsed p = expected(text);
	std::string want;
	for (const std::string &l : p.lines)
		want += l;
	if (got != want)
		fail("result lines", "expected:\n" + want + "actual:\n" + got);
	std::vector<std::string> said = split(msgs);
	bool same = said.size() == p.msgs.size();
	for (std::size_t i = 0; same && i < said.size(); i++)
		same = said[i].compare(0, p.msgs[i].size(), p.msgs[i]) == 0;
	if (!same) {
		std::string w;
		for (const std::string &m : p.msgs)
			w += m + "...\n";
		fail("messages", "expected:\n" + w + "actual:\n" + msgs);
	}
	if (status == status_ok && static_cast<int>(p.lines.size()) != p.count)
		fail("status 0 with cases missing", std::to_string(p.lines.size()) + " of " +
		    std::to_string(p.count));
	return 0;
}
