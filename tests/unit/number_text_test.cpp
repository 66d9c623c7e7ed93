// The text of numbers: format_line gives snprintf's bytes and length, and
// read_real strtod's verdict and value bits, for millions of generated
// values and tokens, ties and extremes included; a short table pins what
// a reader should see.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <ftw.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "doubles.h"
#include "format_line.h"
#include "number_text.h"

// format_line and read_real are compared with this C library's snprintf
// and strtod, which the program's are only on glibc.  With MinGW the
// test's own (C++) headers switch snprintf to MinGW's, while number_text
// is msvcrt's there, and nothing more: the case tables and folders pin
// that text.  put_line and the number texts are compared on every
// platform with the C runtime's own text (runtime_text, below).
namespace {

using namespace std::string_literals;

// Text with the bytes outside printable ASCII escaped, for messages.
std::string
shown(const char *s, std::size_t n)
{
	static const char hex[] = "0123456789abcdef";
	std::string t = "\"";
	for (std::size_t i = 0; i < n; i++) {
		unsigned char c = static_cast<unsigned char>(s[i]);
		if (c == '"' || c == '\\')
			t += {'\\', static_cast<char>(c)};
		else if (c >= 0x20 && c < 0x7f)
			t += static_cast<char>(c);
		else
			t += {'\\', 'x', hex[c >> 4], hex[c & 15]};
	}
	return t + "\"";
}

std::string
shown(const std::string &s)
{
	return shown(s.data(), s.size());
}

std::string
described(double v)
{
	char buf[64];
	std::snprintf(buf, sizeof buf, "%a (%.17g)", v, v);
	return buf;
}

// The text of the C runtime that the program prints with: snprintf's on
// glibc.  On Windows the C++ headers switch a test's snprintf to
// MinGW's, whose text is not msvcrt's; format_line is msvcrt's
// vsnprintf there, and nothing more.
template <typename... A>
std::string
runtime_text(const char *fmt, A... args)
{
	static char buf[text_line_max];
#ifdef _WIN32
	int n = format_line(buf, sizeof buf, fmt, args...);
#else
	int n = std::snprintf(buf, sizeof buf, fmt, args...);
#endif
	if (n < 0 || n >= text_line_max)
		return "(no text: " + std::to_string(n) + ")";
	return std::string(buf, static_cast<std::size_t>(n));
}

std::string
precision_name(const ::testing::TestParamInfo<int> &info)
{
	char buf[16];
	std::snprintf(buf, sizeof buf, "p%d", info.param);
	return buf;
}

// A double of mixed kinds: any bit pattern, the program's range, near a
// tie, or a special value.
class Values {
public:
	explicit Values(std::uint64_t seed) : rng_(seed) {}

	double any_bits() { return from_bits(rng_()); }

	double uniform() { return std::uniform_real_distribution<double>(-10.0, 10.0)(rng_); }

	// An exact binary tie at the p-th decimal place: an odd multiple
	// of 2^-(p+1), of up to 53 bits, either sign.
	double tie(int p)
	{
		int width = 1 + static_cast<int>(rng_() % 53);
		std::uint64_t m = (rng_() >> (64 - width)) | 1;
		double v = std::ldexp(static_cast<double>(m), -(p + 1));
		return rng_() % 2 ? -v : v;
	}

	// The double nearest a decimal tie (k + 1/2) 10^-p, such as 0.0005.
	double decimal_tie(int p)
	{
		double k = static_cast<double>(rng_() % 100000);
		double v = (2 * k + 1) / (2 * std::pow(10.0, p));
		return rng_() % 2 ? -v : v;
	}

	double neighbour(double v)
	{
		return std::nextafter(v, rng_() % 2 ? inf : -inf);
	}

	double subnormal() { return from_bits((rng_() & 0x800fffffffffffffu)); }

	// A double of a binary exponent from -140 to 64, either sign: a
	// power of two, or a significand whose last bits are zeros, so that
	// the fraction's last bit 2^-k takes every place from 2^0 to past
	// the fast path's 2^-128, and the integer part reaches 2^63.
	double binade()
	{
		int e = static_cast<int>(rng_() % 205) - 140;
		unsigned zeros = rng_() % 4 == 0 ? 52 : static_cast<unsigned>(rng_() % 53);
		std::uint64_t m = ((rng_() >> 11) | std::uint64_t{1} << 52) >> zeros << zeros;
		double v = std::ldexp(static_cast<double>(m), e - 52);
		return rng_() % 2 ? -v : v;
	}

	double huge()
	{
		return std::uniform_real_distribution<double>(1e300, DBL_MAX)(rng_) *
		    (rng_() % 2 ? -1 : 1);
	}

	// A NaN of either sign, quiet or signalling, with a payload.
	double nan()
	{
		std::uint64_t payload = rng_() & 0x000fffffffffffffu;
		if (payload == 0)
			payload = 1;
		return from_bits(0x7ff0000000000000u | payload | (rng_() & 0x8000000000000000u));
	}

	double mixed()
	{
		switch (rng_() % 8) {
		case 0:
		case 1:
			return any_bits();
		case 2:
		case 3:
			return uniform();
		case 4:
			return tie(pick_precision());
		case 5:
			return neighbour(tie(pick_precision()));
		case 6:
			return decimal_tie(pick_precision());
		default:
			return special();
		}
	}

	double special()
	{
		static const double fixed[] = {0.0, -0.0, inf, -inf, DBL_MAX, -DBL_MAX, DBL_MIN,
		    -DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, 1e300, -1e300};
		switch (rng_() % 4) {
		case 0:
			return fixed[rng_() % std::size(fixed)];
		case 1:
			return subnormal();
		case 2:
			return huge();
		default:
			return nan();
		}
	}

	// Uniform over a range of the program's or past the fast path's:
	// [-1, 1], [-1e6, 1e6] or [-2^64, 2^64].
	double wide_uniform()
	{
		static const double bound[] = {1.0, 1e6, 0x1p64};
		double b = bound[rng_() % 3];
		return std::uniform_real_distribution<double>(-b, b)(rng_);
	}

	// Within 8 doubles of 2^63, where the fast path ends, either sign;
	// or, one time in eight, at most 8 below DBL_MAX.
	double edge()
	{
		bool two63 = rng_() % 8 != 0;
		double v = two63 ? 0x1p63 : DBL_MAX;
		int steps = static_cast<int>(rng_() % 17) - 8;
		if (!two63 && steps > 0)
			steps = -steps;
		for (; steps != 0; steps += steps < 0 ? 1 : -1)
			v = std::nextafter(v, steps < 0 ? 0.0 : inf);
		return rng_() % 2 ? -v : v;
	}

	// A double of every kind that the fixed-point writers meet: any
	// bits; uniform in [-10, 10] or a wider range; an exact tie at the
	// 3rd, 6th or 12th decimal, the double nearest a decimal tie there,
	// a 2^-k boundary, or a neighbour of one; near 2^63 or DBL_MAX;
	// zeros, infinities, NaN, subnormals.  Magnitudes of 10^22 and more
	// are few, 2 in 100: they are the C library's, and slow in it.
	double any()
	{
		static const int p[] = {3, 6, 12};
		switch (rng_() % 64) {
		case 0:
			return any_bits();
		case 1:
			return rng_() % 2 ? huge() : edge();
		case 2:
		case 3:
		case 4:
			return special();
		case 5:
		case 6:
		case 7:
			return edge();
		}
		switch (rng_() % 8) {
		case 0:
			return uniform();
		case 1:
			return wide_uniform();
		case 2:
			return tie(p[rng_() % 3]);
		case 3:
			return decimal_tie(p[rng_() % 3]);
		case 4:
			return binade();
		case 5:
			return neighbour(tie(p[rng_() % 3]));
		case 6:
			return neighbour(decimal_tie(p[rng_() % 3]));
		default:
			return neighbour(binade());
		}
	}

	int pick_precision()
	{
		static const int p[] = {0, 3, 6, 12};
		return p[rng_() % 4];
	}

	int any_int()
	{
		switch (rng_() % 4) {
		case 0:
			return rng_() % 2 ? INT_MIN + static_cast<int>(rng_() % 3) :
			    INT_MAX - static_cast<int>(rng_() % 3);
		case 1:
			return static_cast<int>(rng_() % 2001) - 1000;
		default:
			return static_cast<int>(static_cast<std::uint32_t>(rng_()));
		}
	}

	std::mt19937_64 &rng() { return rng_; }

private:
	std::mt19937_64 rng_;
};

#ifdef __GLIBC__
std::string
described(long double v)
{
	char buf[64];
	std::snprintf(buf, sizeof buf, "%La", v);
	return buf;
}

std::string
described(int v)
{
	return std::to_string(v);
}

std::string
described(long v)
{
	return std::to_string(v);
}

std::string
described(const char *s)
{
	return shown(s, std::strlen(s));
}

// ---------------------------------------------------------------- format_line

constexpr std::size_t text_max = 8192;

// The format and the arguments, for messages.
template <typename... A>
std::string
call(const char *fmt, A... args)
{
	std::ostringstream os;
	os << "format " << described(fmt) << ", arguments";
	((os << ' ' << described(args)), ...);
	return os.str();
}

// format_line(fmt, args...) against snprintf: the same length and bytes.
template <typename... A>
::testing::AssertionResult
same_text(const char *fmt, A... args)
{
	static char want[text_max], got[text_max];
	int wn = std::snprintf(want, sizeof want, fmt, args...);
	int gn = format_line(got, sizeof got, fmt, args...);
	// -1 is an invalid format, which both refuse.
	if (wn == gn && (wn < 0 || (static_cast<std::size_t>(wn) < text_max &&
	    std::memcmp(want, got, static_cast<std::size_t>(wn) + 1) == 0)))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << call(fmt, args...) << "\n  snprintf:    " << wn
	    << ' ' << described(want) << "\n  format_line: " << gn << ' ' << described(got);
}

// The same at every precision the program prints, and at 0.
::testing::AssertionResult
same_at_each_precision(double v)
{
	if (auto r = same_text("%.3lf", v); !r)
		return r;
	if (auto r = same_text("%lf", v); !r)
		return r;
	if (auto r = same_text("%.12lf", v); !r)
		return r;
	return same_text("%.0f", v);
}

// The result and trace lines.
::testing::AssertionResult
same_lines(int i, double x, double y)
{
	if (auto r = same_text("Case %d: cos(%.3lf) = %.12lf\n", i, x, y); !r)
		return r;
	if (auto r = same_text("Detla: %lf\n", x); !r)
		return r;
	if (auto r = same_text("CosN: %lf\n", y); !r)
		return r;
	return same_text("CosNMinus1: %lf\n", x);
}

TEST(FormatLine, HandWorked)
{
	struct Row {
		std::string got;
		const char *want;
	};
	auto text = [](auto... a) {
		char buf[256];
		format_line(buf, sizeof buf, a...);
		return std::string(buf);
	};
	const Row rows[] = {
	    {text("%.3lf", 0.0625), "0.062"},	// an exact tie: to even
	    {text("%.3lf", 0.1875), "0.188"},	// an exact tie: to even
	    {text("%.3lf", 0.0005), "0.001"},	// 0.0005 is just above the tie
	    {text("%.3lf", 0.0015), "0.002"},
	    {text("%.6f", 2.5e-7), "0.000000"},	// just below the tie
	    {text("%lf", 0.0078125), "0.007812"},	// 2^-7: an exact tie
	    {text("%.0f", 0.5), "0"},
	    {text("%.0f", 1.5), "2"},
	    {text("%.0f", 2.5), "2"},
	    {text("%lf", -0.0), "-0.000000"},
	    {text("%.3lf", -0.0004), "-0.000"},
	    {text("%lf", inf), "inf"},
	    {text("%.12lf", -inf), "-inf"},
	    {text("%lf", std::numeric_limits<double>::quiet_NaN()), "nan"},
	    {text("%lf", -std::numeric_limits<double>::quiet_NaN()), "-nan"},
	    {text("%.3lf", 0.5 - 0x1p-12), "0.500"},	// 0.499755859375: 99 carries into the 4
	    {text("%.3lf", 2 - 0x1p-12), "2.000"},	// 1.999755859375: the carry passes the '.'
	    {text("%.3lf", 20 - 0x1p-12), "20.000"},	// and into an integer part of two digits
	    {text("%.3lf", 10 - 0x1p-12), "10.000"},	// all 9s: the text grows
	    {text("%.3lf", -(10 - 0x1p-12)), "-10.000"},
	    {text("%lf", 0x1p-11), "0.000488"},	// 0.00048828125, the least of 63 fraction bits
	    {text("%.12lf", 0x1p-12), "0.000244140625"},	// exact in 12 decimals
	    {text("%lf", 0x1p-20), "0.000001"},	// 0.00000095367431640625
	    {text("%.12lf", 0x1p-21), "0.000000476837"},	// 0.000000476837158203125
	    {text("%lf", 0x1p-21), "0.000000"},
	    {text("%lf", 1e-06), "0.000001"},	// just below 10^-6: rounds up
	    {text("%.3lf", 1e22), "10000000000000000000000.000"},
	    {text("%.13lf", 0x1.4p-44), "0.0000000000001"},	// 7.1e-14; its last bit 2^-96
	    {text("%.17f", 1 + 0x1p-52), "1.00000000000000022"},	// the fraction 2^-52
	    {text("%.17lf", -0x1.fffffffffffffp62), "-9223372036854774784.00000000000000000"},
	    {text("%.17f", 0.1), "0.10000000000000001"},	// 0.1000000000000000055511...
	    {text("%.18f", 0.1), "0.100000000000000006"},
	    {text("%.20f", 0.1), "0.10000000000000000555"},
	    {text("%.0f", 0x1p70), "1180591620717411303424"},
	    {text("%d", INT_MIN), "-2147483648"},
	    {text("%d", INT_MAX), "2147483647"},
	    {text("%d%%", 0), "0%"},
	    {text("Case %d: cos(%.3lf) = %.12lf\n", 1, 1.0, 0.5402777777777777),
	        "Case 1: cos(1.000) = 0.540277777778\n"},
	    {text("Detla: %lf\n", 0.5), "Detla: 0.500000\n"},
	};
	for (const Row &r : rows)
		EXPECT_EQ(r.got, r.want);
}

TEST(FormatLine, RandomBitPatterns)
{
	Values gen(1);
	for (int i = 0; i < 150000; i++)
		ASSERT_TRUE(same_at_each_precision(gen.any_bits()));
}

TEST(FormatLine, ProgramRange)
{
	Values gen(2);
	for (int i = 0; i < 400000; i++)
		ASSERT_TRUE(same_at_each_precision(gen.uniform()));
}

TEST(FormatLine, TiesAndNeighbours)
{
	Values gen(3);
	for (int p : {0, 3, 6, 12})
		for (int i = 0; i < 25000; i++) {
			double t = gen.tie(p), d = gen.decimal_tie(p);
			ASSERT_TRUE(same_at_each_precision(t));
			ASSERT_TRUE(same_at_each_precision(std::nextafter(t, inf)));
			ASSERT_TRUE(same_at_each_precision(std::nextafter(t, -inf)));
			ASSERT_TRUE(same_at_each_precision(d));
			ASSERT_TRUE(same_at_each_precision(std::nextafter(d, inf)));
			ASSERT_TRUE(same_at_each_precision(std::nextafter(d, -inf)));
		}
}

// "%.Nf", or "%.Nlf" for odd N.
std::string
fixed_format(int prec)
{
	char buf[16];
	std::snprintf(buf, sizeof buf, "%%.%d%s", prec, prec % 2 ? "lf" : "f");
	return buf;
}

// Every precision that the fast path takes, 0 to 17, on its own: binary
// and decimal ties at that precision, the binades, each with its
// neighbours, and values of every kind.
class FastPrecision : public ::testing::TestWithParam<int> {};

TEST_P(FastPrecision, AsSnprintf)
{
	int p = GetParam();
	std::string fmt = fixed_format(p);
	Values gen(100 + static_cast<std::uint64_t>(p));
	for (int i = 0; i < 20000; i++) {
		for (double v : {gen.tie(p), gen.decimal_tie(p), gen.binade()}) {
			ASSERT_TRUE(same_text(fmt.c_str(), v));
			ASSERT_TRUE(same_text(fmt.c_str(), std::nextafter(v, inf)));
			ASSERT_TRUE(same_text(fmt.c_str(), std::nextafter(v, -inf)));
		}
		ASSERT_TRUE(same_text(fmt.c_str(), gen.mixed()));
	}
}

INSTANTIATE_TEST_SUITE_P(Each, FastPrecision, ::testing::Range(0, 18), precision_name);

TEST(FormatLine, SpecialValues)
{
	Values gen(4);
	const double fixed[] = {0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
	    -std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::signaling_NaN(),
	    -std::numeric_limits<double>::signaling_NaN(), DBL_MAX, -DBL_MAX, DBL_MIN,
	    DBL_TRUE_MIN, -DBL_TRUE_MIN, 1e300, 1e308, 0.5, 1.5, 2.5, 0.0625, 0.0005, 2.5e-7,
	    5e-13, 9.9995, 9.9999995, 0.9999999999995};
	for (double v : fixed) {
		ASSERT_TRUE(same_at_each_precision(v));
		ASSERT_TRUE(same_at_each_precision(std::nextafter(v, inf)));
		ASSERT_TRUE(same_at_each_precision(std::nextafter(v, -inf)));
	}
	for (int i = 0; i < 50000; i++) {
		ASSERT_TRUE(same_at_each_precision(gen.special()));
		ASSERT_TRUE(same_at_each_precision(gen.nan()));
	}
}

TEST(FormatLine, ProgramLines)
{
	Values gen(5);
	for (int i = 0; i < 200000; i++)
		ASSERT_TRUE(same_lines(gen.any_int(), gen.mixed(), gen.mixed()));
	for (int n : {INT_MIN, INT_MIN + 1, -1, 0, 1, 9, 10, 99, 100, INT_MAX - 1, INT_MAX})
		ASSERT_TRUE(same_text("%d", n));
}

// Formats that are not the fast path's, and lines too long for it, are
// vsnprintf's; the fast ones are exercised in every position.
TEST(FormatLine, OtherFormats)
{
	const char *one_double[] = {"%5.2f", "%-12.3lf|", "%+f", "% f", "%#.0f", "%010.3f",
	    "%e", "%.3e", "%g", "%a", "%F", "%.f", "%.lf", "%.3000f", "%.1500f",
	    "%.00003lf", "x%.3lfy", "%lf%%%lf", "%", "%.18f", "%.18lf", "%.19f", "%.20f",
	    "%.30lf", "%.99f", "%.017f", "%.0018f"};
	const char *one_int[] = {"%5d", "%-5d|", "%+d", "% d", "%05d", "%x", "%u", "%i", "%.3d",
	    "%hd", "%c", "%d%", "%d%l", "%%%d%%", "%'d"};
	for (const char *fmt : one_double)
		for (double v : {0.0625, -1.5, 1e300, -inf, 123456.789})
			ASSERT_TRUE(same_text(fmt, v, v));
	for (const char *fmt : one_int)
		for (int v : {INT_MIN, -7, 0, 65, INT_MAX})
			ASSERT_TRUE(same_text(fmt, v, v));
	ASSERT_TRUE(same_text("%s: %d", "name", 3));
	ASSERT_TRUE(same_text("%ld %lf", 5L, 0.5));
	ASSERT_TRUE(same_text("%Lf %d", 1.5L, 2));
	ASSERT_TRUE(same_text("%.12lf %.12lf %.12lf %.12lf %.12lf %.12lf %.12lf", DBL_MAX,
	    -DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX));
	std::string long_text(3000, 'a');
	long_text += " %d %lf";
	ASSERT_TRUE(same_text(long_text.c_str(), 5, 0.5));
	ASSERT_TRUE(same_text("", 0));
	ASSERT_TRUE(same_text("plain text, no conversion\n", 0));
}

// Room for the lines that are cut, guard bytes included.
constexpr std::size_t cut_max = 512;

// fmt with args, cut to every size from 0 to 2 past the line (past 64,
// only those from 64 below its length on), into a buffer with a guard
// byte before it and guard bytes after it: the full length, the bytes
// that snprintf leaves in the same size, and the guard bytes untouched.
template <typename... A>
::testing::AssertionResult
same_cuts(const char *fmt, A... args)
{
	static char want[cut_max], got[cut_max];
	int len = std::snprintf(nullptr, 0, fmt, args...);
	int n = format_line(nullptr, 0, fmt, args...);
	if (n != len)
		return ::testing::AssertionFailure() << call(fmt, args...) << ", no buffer: snprintf "
		    << len << ", format_line " << n;
	std::size_t last = std::min(static_cast<std::size_t>(len) + 2, cut_max - 2);
	for (std::size_t size = 0; size <= last;
	     size = size == 64 && last > 128 ? last - 64 : size + 1) {
		std::memset(want, 0x7f, sizeof want);
		std::memset(got, 0x7f, sizeof got);
		int wn = std::snprintf(want + 1, size, fmt, args...);
		int gn = format_line(got + 1, size, fmt, args...);
		const char *past = std::find_if(got + 1 + size, got + sizeof got,
		    [](char c) { return c != 0x7f; });
		if (wn == gn && got[0] == 0x7f && past == got + sizeof got &&
		    std::memcmp(want, got, sizeof want) == 0)
			continue;
		auto r = ::testing::AssertionFailure() << call(fmt, args...) << ", size " << size;
		if (got[0] != 0x7f || past != got + sizeof got)
			r << ", written outside the buffer";
		return r << "\n  snprintf:    " << wn << ' ' << shown(want, size + 2)
		    << "\n  format_line: " << gn << ' ' << shown(got, size + 2);
	}
	return ::testing::AssertionSuccess();
}

// Lines of literal text alone ('%%' included) cut short.
TEST(FormatLine, TruncationOfText)
{
	for (const char *fmt : {"", "x", "%%", "plain text, no conversion\n", "100%% sure\n",
	         "%%%%%%"})
		ASSERT_TRUE(same_cuts(fmt, 0));
}

// Lines with a "%d" alone, at the end and before text, cut short: the
// longest, INT_MIN, fills 11 bytes.
TEST(FormatLine, TruncationOfInts)
{
	Values gen(9);
	for (const char *fmt : {"%d", "%d\n", "Case %d: ", "%%%d"}) {
		for (int v : {INT_MIN, INT_MIN + 1, -1000000000, -999999999, -1, 0, 9, 10, 999999999,
		         1000000000, INT_MAX})
			ASSERT_TRUE(same_cuts(fmt, v));
		for (int i = 0; i < 100; i++)
			ASSERT_TRUE(same_cuts(fmt, gen.any_int()));
	}
}

// A "%f" line at each precision, those past the fast path's too, cut
// short: the "%f" alone, between text, and before more text than the
// fast path needs room for, so that it writes the number and then meets
// the end.  The longest text the fast path writes, 38 bytes, is a "%.17f"
// of -(2^63 - 2^10).
class CutPrecision : public ::testing::TestWithParam<int> {};

TEST_P(CutPrecision, AtEverySize)
{
	int p = GetParam();
	std::string alone = fixed_format(p), framed = "x = " + alone + "\n",
	    tailed = alone + " and then more text than the room for a number\n";
	Values gen(200 + static_cast<std::uint64_t>(p));
	std::vector<double> vals = {0.0, -0.0, 0.5, -1.5, 0.0625, 9.9999995, 1e18, -1e18,
	    0x1.fffffffffffffp62, -0x1.fffffffffffffp62, 0x1p63, -0x1p63, 1e22, DBL_MAX, -DBL_MAX,
	    DBL_TRUE_MIN, -DBL_MIN, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
	    -std::numeric_limits<double>::quiet_NaN()};
	for (int i = 0; i < 50; i++) {
		vals.push_back(gen.mixed());
		vals.push_back(gen.tie(p));
		vals.push_back(gen.binade());
	}
	for (double v : vals) {
		ASSERT_TRUE(same_cuts(alone.c_str(), v));
		ASSERT_TRUE(same_cuts(framed.c_str(), v));
		ASSERT_TRUE(same_cuts(tailed.c_str(), v));
	}
}

INSTANTIATE_TEST_SUITE_P(Each, CutPrecision, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
    10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30), precision_name);

// The program's own lines cut short, and one with a conversion that is
// vsnprintf's.
TEST(FormatLine, Truncation)
{
	Values gen(6);
	for (int k = 0; k < 200; k++) {
		int i = gen.any_int();
		double x = gen.mixed(), y = gen.mixed();
		ASSERT_TRUE(same_cuts("Case %d: cos(%.3lf) = %.12lf\n", i, x, y));
		ASSERT_TRUE(same_cuts("Detla: %lf\n", x));
		ASSERT_TRUE(same_cuts("CosN: %lf\n", y));
		ASSERT_TRUE(same_cuts("CosNMinus1: %lf\n", x));
		ASSERT_TRUE(same_cuts("%d %%x%.1lf %5.1f", i, x, y));
	}
}

// Another rounding mode or decimal point changes printf's text; the
// fast path must then step aside.
TEST(FormatLine, RoundingModes)
{
	Values gen(7);
	for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
		ASSERT_EQ(std::fesetround(mode), 0);
		text_begin_batch();
		for (int i = 0; i < 2000; i++) {
			auto r = same_lines(gen.any_int(), gen.tie(3), gen.mixed());
			if (!r) {
				std::fesetround(FE_TONEAREST);
				text_begin_batch();
				FAIL() << "rounding mode " << mode << ": " << r.message();
			}
		}
		std::fesetround(FE_TONEAREST);
		text_begin_batch();
	}
}

// A decimal comma, from a locale of the test's own, so that the test
// runs wherever glibc does: de_DE, compiled by localedef into a scratch
// folder that LOCPATH then names.  localedef comes with glibc (libc-bin),
// the locale's source with the locales package.
class NumberText : public ::testing::Test {
protected:
	void SetUp() override
	{
		const char *tmp = std::getenv("TMPDIR");
		std::string t = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
		    "/cos_series_locale.XXXXXX";
		ASSERT_NE(nullptr, mkdtemp(t.data())) << t << ": " << std::strerror(errno);
		dir_ = t;
		std::string out = dir_ + "/de_DE.UTF-8";
		const char *argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
		pid_t pid;
		int err = posix_spawnp(&pid, "localedef", nullptr, nullptr,
		    const_cast<char *const *>(argv), environ);
		ASSERT_EQ(0, err) << "localedef: " << std::strerror(err);
		int status;
		ASSERT_EQ(pid, waitpid(pid, &status, 0)) << std::strerror(errno);
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
		    << "localedef -i de_DE -f UTF-8 " << out << ": status " << status;
		const char *old = std::getenv("LOCPATH");
		had_locpath_ = old != nullptr;
		if (had_locpath_)
			saved_locpath_ = old;
		ASSERT_EQ(0, setenv("LOCPATH", dir_.c_str(), 1));
		saved_locale_ = std::setlocale(LC_NUMERIC, nullptr);
	}

	void TearDown() override
	{
		if (!saved_locale_.empty())
			std::setlocale(LC_NUMERIC, saved_locale_.c_str());
		text_begin_batch();
		if (had_locpath_)
			setenv("LOCPATH", saved_locpath_.c_str(), 1);
		else
			unsetenv("LOCPATH");
		if (!dir_.empty())
			nftw(dir_.c_str(), [](const char *path, const struct stat *, int, struct FTW *) {
				return std::remove(path);
			}, 8, FTW_DEPTH | FTW_PHYS);
	}

	std::string dir_, saved_locale_, saved_locpath_;
	bool had_locpath_ = false;
};

TEST_F(NumberText, DecimalComma)
{
	ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
	text_begin_batch();
	ASSERT_STREQ(",", std::localeconv()->decimal_point);
	auto r = same_lines(7, 0.0625, -1.5);
	double v = 0;
	bool dot = read_real("1.5", 3, &v), comma = read_real("1,5", 3, &v);
	std::setlocale(LC_NUMERIC, saved_locale_.c_str());
	text_begin_batch();
	EXPECT_TRUE(r);
	EXPECT_FALSE(dot);
	EXPECT_TRUE(comma);
	EXPECT_EQ(v, 1.5);
}

// A batch keeps the state that it began in: a change of locale within
// it is not seen, since no number looks again; the next batch sees it.
TEST_F(NumberText, OneLookEachBatch)
{
	const line_format result = line_format_of("Case %d: cos(%.3lf) = %.12lf\n"),
	    cosn = line_format_of("CosN: %lf\n");
	char buf[text_line_max];
	number_text t;
	double v = 0;
	text_begin_batch();
	ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
	put_line(buf, sizeof buf, result, 7, 0.0625, -1.5);
	std::string old_result = buf;
	number_text_of(t, 0.5, 6);
	put_line(buf, sizeof buf, cosn, t);
	std::string old_cosn = buf;
	bool old_dot = read_real("1.5", 3, &v);
	text_begin_batch();
	put_line(buf, sizeof buf, result, 7, 0.0625, -1.5);
	std::string new_result = buf;
	number_text_of(t, 0.5, 6);
	put_line(buf, sizeof buf, cosn, t);
	std::string new_cosn = buf;
	bool new_dot = read_real("1.5", 3, &v), new_comma = read_real("1,5", 3, &v);
	std::setlocale(LC_NUMERIC, saved_locale_.c_str());
	text_begin_batch();
	EXPECT_EQ("Case 7: cos(0.062) = -1.500000000000\n", old_result);
	EXPECT_EQ("CosN: 0.500000\n", old_cosn);
	EXPECT_TRUE(old_dot);
	EXPECT_EQ("Case 7: cos(0,062) = -1,500000000000\n", new_result);
	EXPECT_EQ("CosN: 0,500000\n", new_cosn);
	EXPECT_FALSE(new_dot);
	EXPECT_TRUE(new_comma);
}

// The lines of the program and the texts of their numbers, worked out
// by hand: ties to even, the carry into the integer part, the signs of
// zeros, infinities and NaN, and both sides of 2^63.
TEST(PutLine, HandWorked)
{
	const line_format result = line_format_of("Case %d: cos(%.3lf) = %.12lf\n"),
	    detla = line_format_of("Detla: %lf\n"), cosn = line_format_of("CosN: %lf\n"),
	    cosn1 = line_format_of("CosNMinus1: %lf\n"), dashes = line_format_of("-------------\n");
	auto line = [&](int i, double x, double y) {
		char buf[text_line_max];
		put_line(buf, sizeof buf, result, i, x, y);
		return std::string(buf);
	};
	auto one = [&](double v) {
		char buf[text_line_max];
		put_line(buf, sizeof buf, detla, v);
		return std::string(buf);
	};
	// The same text in both lines.
	auto texts = [&](double v) {
		char buf[text_line_max];
		number_text t;
		number_text_of(t, v, 6);
		put_line(buf, sizeof buf, cosn, t);
		std::string s = buf;
		put_line(buf, sizeof buf, cosn1, t);
		return s + buf;
	};
	struct Row {
		std::string got;
		const char *want;
	};
	const Row rows[] = {
	    {line(1, 1.0, 0.5402777777777777), "Case 1: cos(1.000) = 0.540277777778\n"},
	    // Exact ties, 62.5 and 122070312.5 (2^-13: its last bit is 2^-65).
	    {line(INT_MAX, 0.0625, 0x1p-13), "Case 2147483647: cos(0.062) = 0.000122070312\n"},
	    // 187.5 and 366210937.5 (3 2^-13), to the even digit above.
	    {line(10, 0.1875, 0x3p-13), "Case 10: cos(0.188) = 0.000366210938\n"},
	    // Round ups that carry into the integer part.
	    {line(99, 0.9996, 0.9999999999996), "Case 99: cos(1.000) = 1.000000000000\n"},
	    {line(100, -0.9996, -1.9999999999996), "Case 100: cos(-1.000) = -2.000000000000\n"},
	    {line(11, 0x1p-11, 1 - 0x1p-53), "Case 11: cos(0.000) = 1.000000000000\n"},
	    {line(INT_MIN, -0.0, -0.0004), "Case -2147483648: cos(-0.000) = -0.000400000000\n"},
	    {line(7, 1e22, -DBL_TRUE_MIN), "Case 7: cos(10000000000000000000000.000) = -0.000000000000\n"},
	    {line(0, inf, -inf), "Case 0: cos(inf) = -inf\n"},
	    {line(5, nan, -nan), "Case 5: cos(nan) = -nan\n"},
	    {line(6, 0x1.fffffffffffffp62, -0x1p63),
	        "Case 6: cos(9223372036854774784.000) = -9223372036854775808.000000000000\n"},
	    {line(12, 0x1p53, 123456.5), "Case 12: cos(9007199254740992.000) = 123456.500000000000\n"},
	    {one(0.5), "Detla: 0.500000\n"},
	    {one(1e-6), "Detla: 0.000001\n"},	// 9.99999999999999954748e-07
	    {one(0x1p-20), "Detla: 0.000001\n"},	// 9.5367431640625e-07
	    {one(0x1p-21), "Detla: 0.000000\n"},	// 4.76837158203125e-07
	    {one(0.0078125), "Detla: 0.007812\n"},	// 2^-7: a tie, to even
	    {one(0.0234375), "Detla: 0.023438\n"},	// 3 2^-7: a tie, to even
	    {one(0.99999951), "Detla: 1.000000\n"},
	    {one(-0x1p-1074), "Detla: -0.000000\n"},
	    {texts(0.5402777777777777), "CosN: 0.540278\nCosNMinus1: 0.540278\n"},
	    {texts(-0.0), "CosN: -0.000000\nCosNMinus1: -0.000000\n"},
	    {texts(-nan), "CosN: -nan\nCosNMinus1: -nan\n"},
	    {texts(1e300 * 1e10), "CosN: inf\nCosNMinus1: inf\n"},
	    {texts(-0x1p63), "CosN: -9223372036854775808.000000\nCosNMinus1: -9223372036854775808.000000\n"},
	};
	for (const Row &r : rows)
		EXPECT_EQ(r.got, r.want);
	char buf[text_line_max];
	EXPECT_EQ(14, put_line(buf, sizeof buf, dashes));
	EXPECT_STREQ("-------------\n", buf);
}

// Another rounding mode changes printf's text; a batch begun in it
// must not take the fast path.
TEST(PutLine, RoundingModes)
{
	const line_format result = line_format_of("Case %d: cos(%.3lf) = %.12lf\n"),
	    cosn = line_format_of("CosN: %lf\n");
	Values gen(8);
	auto same = [&]() -> ::testing::AssertionResult {
		char buf[text_line_max];
		number_text t;
		for (int k = 0; k < 2000; k++) {
			int i = gen.any_int();
			double x = gen.tie(3), y = gen.any(), z = k % 2 ? gen.tie(6) : gen.any();
			put_line(buf, sizeof buf, result, i, x, y);
			std::string want = runtime_text("Case %d: cos(%.3lf) = %.12lf\n", i, x, y);
			if (want != buf)
				return ::testing::AssertionFailure() << shown(buf, std::strlen(buf))
				    << " for " << shown(want);
			number_text_of(t, z, 6);
			put_line(buf, sizeof buf, cosn, t);
			want = runtime_text("CosN: %lf\n", z);
			if (want != buf)
				return ::testing::AssertionFailure() << shown(buf, std::strlen(buf))
				    << " for " << shown(want);
		}
		return ::testing::AssertionSuccess();
	};
	for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
		ASSERT_EQ(std::fesetround(mode), 0);
		text_begin_batch();
		auto r = same();
		std::fesetround(FE_TONEAREST);
		text_begin_batch();
		ASSERT_TRUE(r) << "rounding mode " << mode;
	}
}

// ---------------------------------------------------------------- read_real

constexpr std::uint64_t untouched = 0x7ff4deadbeef0123u;

// read_real against strtod on the same NUL-terminated token: the same
// verdict, the same value bits, and *v untouched on a refusal.
::testing::AssertionResult
same_reading(const std::string &tok)
{
	char *end;
	double want = std::strtod(tok.c_str(), &end);
	bool want_ok = !tok.empty() && end == tok.c_str() + tok.size();
	double got = from_bits(untouched);
	bool got_ok = read_real(tok.c_str(), tok.size(), &got);
	if (!want_ok)
		want = from_bits(untouched);
	if (got_ok == want_ok && std::memcmp(&got, &want, sizeof got) == 0)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	    << "token " << shown(tok) << " (" << tok.size() << " bytes)\n  strtod:    "
	    << (want_ok ? described(want) : "refused"s) << "\n  read_real: "
	    << (got_ok ? described(got) : "refused"s) << (got_ok || bits(got) == untouched ? "" : " (*v changed)");
}

TEST(ReadReal, HandWorked)
{
	struct Row {
		std::string tok;
		bool ok;
		double v;
	};
	const Row rows[] = {
	    {"1.23", true, 1.23},
	    {"-0.5", true, -0.5},
	    {"1e-06", true, 1e-6},
	    {"40", true, 40.0},
	    {"+0", true, 0.0},
	    {"-0", true, -0.0},
	    {"-0.0e5", true, -0.0},
	    {"007.50", true, 7.5},
	    {"5.", true, 5.0},
	    {".5", true, 0.5},
	    {"1.7976931348623157e308", true, DBL_MAX},
	    {"1.7976931348623158e308", true, DBL_MAX},	// below the midpoint to 2^1024
	    {"1.8e308", true, inf},
	    {"-1.8e308", true, -inf},
	    {"4.9e-324", true, DBL_TRUE_MIN},
	    {"2.4703282292062327e-324", true, 0.0},	// below half the least subnormal
	    {"2.4703282292062328e-324", true, DBL_TRUE_MIN},
	    {"1e-400", true, 0.0},
	    {"-1e-400", true, -0.0},
	    {"2.2250738585072011e-308", true, 0x0.fffffffffffffp-1022},
	    {"1e0000000000000000000001", true, 10.0},
	    {"1e-99999999999", true, 0.0},
	    {"", false, 0},
	    {"1e", false, 0},
	    {"1e+", false, 0},
	    {".", false, 0},
	    {"+", false, 0},
	    {"-", false, 0},
	    {"1.5x", false, 0},
	    {"1,5", false, 0},
	    {"--1", false, 0},
	    {"+-1", false, 0},
	    {"1 ", false, 0},
	    {"1\0"s, false, 0},
	    {"1\0002"s, false, 0},
	};
	for (const Row &r : rows) {
		double v = from_bits(untouched);
		bool ok = read_real(r.tok.c_str(), r.tok.size(), &v);
		EXPECT_EQ(ok, r.ok) << shown(r.tok);
		EXPECT_EQ(bits(v), r.ok ? bits(r.v) : untouched) << shown(r.tok);
		EXPECT_TRUE(same_reading(r.tok));
	}
#if defined(__GLIBC__)
	// Infinities and NaNs, the sign bit set by '-': a quiet NaN's bits are
	// 0x7ff8000000000000.
	const struct {
		const char *tok;
		std::uint64_t bits;
	} specials[] = {
	    {"inf", 0x7ff0000000000000u},
	    {"+inf", 0x7ff0000000000000u},
	    {"-inf", 0xfff0000000000000u},
	    {"infinity", 0x7ff0000000000000u},
	    {"-infinity", 0xfff0000000000000u},
	    {"INF", 0x7ff0000000000000u},
	    {"-InFiNiTy", 0xfff0000000000000u},
	    {"nan", 0x7ff8000000000000u},
	    {"+nan", 0x7ff8000000000000u},
	    {"-nan", 0xfff8000000000000u},
	    {"NaN", 0x7ff8000000000000u},
	    {"-NAN", 0xfff8000000000000u},
	    {"nan()", 0x7ff8000000000000u},
	};
	for (const auto &r : specials) {
		double v = from_bits(untouched);
		EXPECT_TRUE(read_real(r.tok, std::strlen(r.tok), &v)) << r.tok;
		EXPECT_EQ(r.bits, bits(v)) << r.tok;
		EXPECT_TRUE(same_reading(r.tok));
	}
	for (const char *tok : {"in", "infin", "infinit", "infinityy", "inf ", "+-inf", "nan(", "nana", "na", "-", "i"}) {
		double v = from_bits(untouched);
		EXPECT_FALSE(read_real(tok, std::strlen(tok), &v)) << tok;
		EXPECT_EQ(untouched, bits(v)) << tok;
		EXPECT_TRUE(same_reading(tok));
	}
	// glibc's strtod reads these; they are not the fast path's.
	for (const char *tok : {"inf", "-Infinity", "nan", "nan(123)", "0x1p3", " 1.5"}) {
		double v = 0;
		EXPECT_TRUE(read_real(tok, std::strlen(tok), &v)) << tok;
		EXPECT_TRUE(same_reading(tok));
	}
#endif
}

// Tokens with the look of numbers, generated.
class Tokens {
public:
	explicit Tokens(std::uint64_t seed) : rng_(seed) {}

	// A double as printf writes it, in one of several forms.
	std::string printed(double v)
	{
		char buf[512];
		int p = static_cast<int>(rng_() % 18);
		switch (rng_() % 4) {
		case 0:
			std::snprintf(buf, sizeof buf, "%.17g", v);
			break;
		case 1:
			std::snprintf(buf, sizeof buf, "%.*g", p, v);
			break;
		case 2:
			std::snprintf(buf, sizeof buf, "%.*E", p + 3, v);
			break;
		default:
			std::snprintf(buf, sizeof buf, "%.*f", p, v);
			break;
		}
		return buf;
	}

	// An optional sign, n digits with a '.' somewhere or none, and an
	// optional exponent, sometimes with leading zeros.
	std::string digits(std::size_t n)
	{
		std::string t = sign();
		std::size_t dot = rng_() % 3 == 0 ? n + 1 : static_cast<std::size_t>(rng_() % (n + 1));
		int zeros = rng_() % 4 == 0 ? static_cast<int>(rng_() % 5) : 0;
		t.append(static_cast<std::size_t>(zeros), '0');
		for (std::size_t i = 0; i < n; i++) {
			if (i == dot)
				t += '.';
			t += static_cast<char>('0' + rng_() % 10);
		}
		if (dot == n)
			t += '.';
		if (rng_() % 2) {
			t += rng_() % 2 ? 'e' : 'E';
			t += sign();
			int e = static_cast<int>(rng_() % 700);
			t += std::string(rng_() % 4 == 0 ? static_cast<std::size_t>(rng_() % 20) : 0, '0') + std::to_string(e);
		}
		return t;
	}

	std::string sign()
	{
		switch (rng_() % 4) {
		case 0:
			return "-";
		case 1:
			return "+";
		default:
			return "";
		}
	}

	// Short strings of the bytes numbers are made of, and a few others.
	std::string noise()
	{
		static const char alphabet[] = "0123456789012345+-..eE x,ni\0"
		    "ap";
		std::size_t n = 1 + static_cast<std::size_t>(rng_() % 12);
		std::string t;
		for (std::size_t i = 0; i < n; i++)
			t += alphabet[rng_() % (sizeof alphabet - 1)];
		return t;
	}

	std::mt19937_64 &rng() { return rng_; }

private:
	std::mt19937_64 rng_;
};

TEST(ReadReal, PrintedDoubles)
{
	Tokens gen(11);
	Values vals(12);
	for (int i = 0; i < 300000; i++) {
		double v = i % 2 ? vals.any_bits() : vals.uniform();
		if (std::isfinite(v)) {
			ASSERT_TRUE(same_reading(gen.printed(v)));
		}
	}
}

TEST(ReadReal, DigitStrings)
{
	Tokens gen(13);
	for (int i = 0; i < 300000; i++) {
		std::size_t n = 1 + static_cast<std::size_t>(gen.rng()() % (i % 10 == 0 ? 800 : 25));
		ASSERT_TRUE(same_reading(gen.digits(n)));
	}
}

// Short decimals with small exponents, which the fast path reads itself:
// up to 19 digits, around the 2^53 and 10^22 edges of exact reading.
TEST(ReadReal, ShortDecimals)
{
	Tokens gen(15);
	for (int i = 0; i < 600000; i++) {
		std::string t = gen.digits(1 + static_cast<std::size_t>(gen.rng()() % 19));
		std::size_t e = t.find_first_of("eE");
		if (e != std::string::npos)
			t.resize(e);
		if (gen.rng()() % 2) {
			t += 'e';
			t += std::to_string(static_cast<int>(gen.rng()() % 61) - 30);
		}
		ASSERT_TRUE(same_reading(t));
	}
	for (const char *t : {"9007199254740992", "9007199254740993", "9007199254740994",
	         "9007199254740992e22", "1e22", "1e23", "1e-22", "1e-23", "4.5e-22",
	         "123456789012345678.9", "0.000000000000000000000000001", "0e999", "-0e-999",
	         "00000000000000000000000000000001.5"})
		EXPECT_TRUE(same_reading(t));
}

TEST(ReadReal, Noise)
{
	Tokens gen(14);
	for (int i = 0; i < 300000; i++)
		ASSERT_TRUE(same_reading(gen.noise()));
}

// The exact decimal midpoint between two neighbouring doubles, in full:
// the digits with a '.' at point (digits.size() for none).
struct Exact {
	std::string digits;
	std::size_t point;
};

// d's midpoint towards +inf, which long double holds exactly.
Exact
midpoint(double d)
{
	static_assert(LDBL_MANT_DIG >= 54 && LDBL_MAX_EXP > DBL_MAX_EXP);
	int e;
	std::frexp(d, &e);
	// The midpoint's last bit is half an ulp of d: 2^(e-54), or 2^-1075
	// for a subnormal.
	int low = d < DBL_MIN ? -1075 : e - 54;
	long double mid = static_cast<long double>(d) + std::ldexp(1.0L, low);
	int frac = low < 0 ? -low : 0;
	static std::vector<char> buf(4096);
	int n = std::snprintf(buf.data(), buf.size(), "%.*Lf", frac, mid);
	std::string s(buf.data(), static_cast<std::size_t>(n));
	std::size_t point = s.find('.');
	Exact x;
	if (point == std::string::npos) {
		x.digits = s;
		x.point = s.size();
	} else {
		x.digits = s.substr(0, point) + s.substr(point + 1);
		x.point = point;
	}
	return x;
}

// The number written with the digits in fixed or in scientific form.
std::string
written(const std::string &sign, const Exact &x, bool scientific)
{
	if (!scientific) {
		if (x.point == x.digits.size())
			return sign + x.digits;
		return sign + x.digits.substr(0, x.point) + "." + x.digits.substr(x.point);
	}
	std::size_t first = x.digits.find_first_not_of('0');
	if (first == std::string::npos)
		return sign + "0";
	std::size_t last = x.digits.find_last_not_of('0');
	std::string t = sign + x.digits[first] + "." + x.digits.substr(first + 1, last - first) + "e" +
	    std::to_string(static_cast<long>(x.point) - static_cast<long>(first) - 1);
	return t;
}

// The midpoint, and its last digit one up and one down, written both
// ways; one digit more just above it; and cut to 17 digits.
::testing::AssertionResult
same_near_midpoint(double d, std::mt19937_64 &rng)
{
	Exact x = midpoint(std::fabs(d));
	std::string sign = std::signbit(d) ? "-" : (rng() % 4 == 0 ? "+" : "");
	std::size_t last = x.digits.find_last_not_of('0');
	std::vector<Exact> near = {x};
	if (last != std::string::npos) {
		Exact up = x, down = x, more = x, cut = x;
		if (up.digits[last] < '9') {
			up.digits[last]++;
			near.push_back(up);
		}
		if (down.digits[last] > '0') {
			down.digits[last]--;
			near.push_back(down);
		}
		more.digits += "0001";	// past the point, even for an integer
		std::size_t keep = x.digits.find_first_not_of('0') + 17;
		for (std::size_t i = keep; i < cut.digits.size() && i < cut.point; i++)
			cut.digits[i] = '0';
		if (cut.digits.size() > std::max(keep, cut.point))
			cut.digits.resize(std::max(keep, cut.point));
		near.push_back(more);
		near.push_back(cut);
	}
	for (const Exact &e : near)
		for (bool scientific : {false, true})
			if (auto r = same_reading(written(sign, e, scientific)); !r)
				return r << "\n  near the midpoint above " << described(d);
	return ::testing::AssertionSuccess();
}

TEST(ReadReal, Midpoints)
{
	Values vals(15);
	std::mt19937_64 rng(16);
	for (int i = 0; i < 30000; i++) {
		double d;
		switch (i % 4) {
		case 0:
			d = vals.any_bits();
			break;
		case 1:
			d = vals.subnormal();
			break;
		default:
			d = vals.uniform() * std::pow(10.0, static_cast<double>(rng() % 40) - 20);
			break;
		}
		if (std::isfinite(d)) {
			ASSERT_TRUE(same_near_midpoint(d, rng));
		}
	}
	for (double d : {0.0, DBL_TRUE_MIN, DBL_MIN, std::nextafter(DBL_MIN, 0.0), 1.0, 0.1,
	         std::nextafter(DBL_MAX, 0.0), 0x1p-1022, 0x1p1023})
		ASSERT_TRUE(same_near_midpoint(d, rng));
}

TEST(ReadReal, Extremes)
{
	const char *extremes[] = {"1.7976931348623157e308", "1.7976931348623158e308",
	    "1.7976931348623159e308", "1.797693134862315807937289714053e308", "1.8e308",
	    "1e309", "1e400", "2.4703282292062327e-324", "2.4703282292062328e-324",
	    "2.47032822920623272088e-324", "4.9e-324", "5e-324", "1e-400", "1e-324",
	    "2.2250738585072011e-308", "2.2250738585072012e-308", "2.2250738585072014e-308",
	    "0e99999999999", "1e0000000000000000000001", "1e-99999999999", "1e99999999999",
	    "0.000000000000000000000000000000000000000001e42", "9007199254740993",
	    "9007199254740992.5", "0", "00000", "0.", ".0", "1E5", "1e+5", "1e-5", "123456789012345678901234567890"};
	for (const char *t : extremes)
		for (const char *prefix : {"", "+", "-", "00", "-000", "+0"}) {
			ASSERT_TRUE(same_reading(prefix + std::string(t)));
		}
	const std::string not_plain[] = {"1e", "1e+", "1e-", ".", "+", "-", "e5", ".e5", "+.e1",
	    "inf", "-inf", "infinity", "nan", "-nan", "nan(123)", "0x1p3", "0x", "0X1P-3",
	    "1.5x", "1,5", "--1", "+-1", "-+1", "1..5", "1.5.", "1e5.5", "1e5e5", " 1", "1 ",
	    "\t1", "1_000", "1e 5", "", "\0"s, "1\0"s, "1\0002"s, "\0001"s, "1.5\0e3"s};
	for (const std::string &t : not_plain)
		ASSERT_TRUE(same_reading(t));
}

// strtod rounds as the rounding mode says; the fast path is proven for
// rounding to nearest alone, so it must step aside.
TEST(ReadReal, RoundingModes)
{
	Tokens gen(17);
	for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
		ASSERT_EQ(std::fesetround(mode), 0);
		text_begin_batch();
		for (int i = 0; i < 2000; i++) {
			auto r = same_reading(gen.digits(1 + static_cast<std::size_t>(gen.rng()() % 30)));
			if (!r) {
				std::fesetround(FE_TONEAREST);
				text_begin_batch();
				FAIL() << "rounding mode " << mode << ": " << r.message();
			}
		}
		std::fesetround(FE_TONEAREST);
		text_begin_batch();
	}
}

// short_real on a token followed by a space and the reader's NULs: when
// it takes the whole token, strtod takes it too, with the same value bits.
::testing::AssertionResult
same_short(const std::string &tok, int &taken)
{
	std::string b = tok + ' ' + std::string(8, '\0');
	double got = from_bits(untouched);
	const char *s = short_real(b.c_str(), &got);
	if (s != b.c_str() + tok.size())
		return ::testing::AssertionSuccess();
	taken++;
	char *end;
	double want = std::strtod(tok.c_str(), &end);
	if (end == tok.c_str() + tok.size() && bits(got) == bits(want))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "token " << shown(tok) << "\n  strtod:     "
	    << (end == tok.c_str() + tok.size() ? described(want) : "refused"s)
	    << "\n  short_real: " << described(got);
}

TEST(ShortReal, AsStrtod)
{
	Tokens gen(18);
	Values vals(19);
	int taken = 0;
	text_begin_batch();
	ASSERT_EQ(1, text_batch_plain);
	for (int i = 0; i < 300000; i++) {
		std::string t;
		switch (i % 3) {
		case 0:
			t = gen.digits(1 + static_cast<std::size_t>(gen.rng()() % 18));
			break;
		case 1:
			t = gen.noise();
			break;
		default:
			t = gen.printed(vals.uniform());
			break;
		}
		ASSERT_TRUE(same_short(t, taken));
	}
	EXPECT_GT(taken, 50000);
}

// What short_real takes, up to where it stops; the rest is read_real's.
TEST(ShortReal, HandWorked)
{
	struct Row {
		const char *tok;
		bool taken;
		double v;
	};
	const Row rows[] = {
	    {"-4.00", true, -4.0},
	    {"+0.04", true, 0.04},
	    {"1e-06", true, 1e-6},
	    {"1E+2", true, 100.0},
	    {"5.", true, 5.0},
	    {".5", true, 0.5},
	    {"-0", true, -0.0},
	    {"inf", true, inf},
	    {"-inf", true, -inf},
	    {"123456789012345", true, 123456789012345.0},	// 15 digits
	    {"0.00000000000001", true, 1e-14},
	    {"1234567890123456", false, 0},	// 16 digits
	    {"1.234567890123456", false, 0},
	    {"1e9999", false, 0},	// 10^9999 is not exact
	    {"1e00001", false, 0},	// a fifth exponent digit
	    {"1e", false, 0},
	    {"1e+", false, 0},
	    {".", false, 0},
	    {"-", false, 0},
	    {"infinity", false, 0},
	    {"nan", false, 0},
	};
	text_begin_batch();
	for (const Row &r : rows) {
		std::string b = r.tok + " "s + std::string(8, '\0');
		double v = from_bits(untouched);
		const char *s = short_real(b.c_str(), &v);
		bool taken = s == b.c_str() + std::strlen(r.tok);
		EXPECT_EQ(r.taken, taken) << r.tok;
		if (r.taken) {
			EXPECT_EQ(bits(r.v), bits(v)) << r.tok;
		}
	}
}

// scan_decimal_wide against scan_decimal on the same bytes, followed by
// the reader's NULs.
::testing::AssertionResult
same_scan(std::string t)
{
	decimal_scan a, b;
	t.append(8, '\0');
	const char *ea = scan_decimal(t.c_str(), a), *eb = scan_decimal_wide(t.c_str(), b);
	if (ea == eb && a.w == b.w && a.digits == b.digits && a.frac == b.frac && a.neg == b.neg &&
	    a.point == b.point)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "bytes " << shown(t) << ": stops at " << (ea - t.c_str())
	    << " and " << (eb - t.c_str()) << ", w " << a.w << " and " << b.w << ", digits " << a.digits
	    << " and " << b.digits;
}

TEST(ScanDecimal, WideAsByteByByte)
{
	Tokens gen(20);
	for (int i = 0; i < 300000; i++)
		ASSERT_TRUE(same_scan(i % 2 ? gen.noise() : gen.digits(1 + static_cast<std::size_t>(gen.rng()() % 40))));
}

#endif

// The bytes around the digits, for scan_decimal_wide's 8 at a time: '/'
// and ':' beside '0' and '9', a byte whose carry spills into the next,
// runs of 7, 8, 9 and 16 digits.
TEST(ScanDecimal, WideHandWorked)
{
	struct Row {
		std::string bytes;
		std::size_t stop;
		std::uint64_t w;
		std::size_t digits, frac;
	};
	const Row rows[] = {
	    {"/1", 0, 0, 0, 0},
	    {"0/", 1, 0, 1, 0},
	    {"9:", 1, 9, 1, 0},
	    {":9", 0, 0, 0, 0},
	    {"12\xfa" "34", 2, 12, 2, 0},
	    {"\xff" "1", 0, 0, 0, 0},
	    {"1234567", 7, 1234567, 7, 0},
	    {"12345678", 8, 12345678, 8, 0},
	    {"123456789", 9, 123456789, 9, 0},
	    {"1234567890123456x", 16, 1234567890123456, 16, 0},
	    {"-1234567.1234567890", 19, 12345671234567890, 17, 10},
	    {"+.5.", 3, 5, 1, 1},
	    {"18446744073709551617", 20, 1, 20, 0},	// 2^64 + 1, modulo 2^64
	};
	for (const Row &r : rows) {
		std::string b = r.bytes + std::string(8, '\0');
		decimal_scan d;
		const char *s = scan_decimal_wide(b.c_str(), d);
		EXPECT_EQ(r.stop, static_cast<std::size_t>(s - b.c_str())) << shown(r.bytes);
		EXPECT_EQ(r.w, d.w) << shown(r.bytes);
		EXPECT_EQ(r.digits, d.digits) << shown(r.bytes);
		EXPECT_EQ(r.frac, d.frac) << shown(r.bytes);
	}
}

// ------------------------------------------------ put_line and number texts

// Values drawn for each writer: under Wine, where every line is
// msvcrt's and only the assembly around it is the program's, fewer.
#ifdef _WIN32
constexpr int property_count = 200000;
#else
constexpr int property_count = 1000000;
#endif

constexpr std::size_t guard = 8;
constexpr char fill = 0x7f;

bool
is_fill(char c)
{
	return c == fill;
}

// put(buf, size) against want, the whole line: its length, the bytes
// that snprintf leaves in size bytes (want cut to size - 1 and a NUL;
// nothing for size 0), nothing written in the guard bytes around the
// buffer, and, unless size is at least the line's length + 16, nothing
// past the NUL.
template <typename Put>
::testing::AssertionResult
cut_as_snprintf(const std::string &want, std::size_t size, Put put)
{
	static char buf[guard + text_line_max + guard];
	std::size_t span = guard + size + guard;
	std::memset(buf, fill, span);
	int n = put(buf + guard, size);
	const char *p = buf + guard;
	std::size_t cut = size == 0 ? 0 : std::min(want.size(), size - 1);
	bool same = n == static_cast<int>(want.size()) && std::memcmp(p, want.data(), cut) == 0 &&
	    (size == 0 || p[cut] == '\0');
	std::size_t from = size == 0 ? guard : size < want.size() + 16 ? guard + cut + 1 : guard + size;
	if (same && std::all_of(buf, buf + guard, is_fill) &&
	    std::all_of(buf + from, buf + span, is_fill))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "size " << size << ": " << n << ' '
	    << shown(buf, span) << " (with " << guard << " guard bytes each side)\n  want "
	    << want.size() << ' ' << shown(want);
}

// The longest line that the fast path writes: a result line with
// INT_MIN and two values below 2^63 in magnitude, 84 bytes.
constexpr std::size_t fast_line_max = 96;

// put at every room size from 0 to 17 past the line for every 64th
// value k; for the others at the output's full room, at the line's
// length with its NUL and without, and at one size below.  A longer
// line than the fast path writes is vsnprintf's, and only the full
// room and one size below are tried.
template <typename Put>
::testing::AssertionResult
cut_at_sizes(const std::string &want, Put put, int k, std::mt19937_64 &rng)
{
	std::size_t n = want.size();
	if (n > fast_line_max) {
		for (std::size_t size : {std::size_t{text_line_max}, static_cast<std::size_t>(rng() % (n + 1))})
			if (auto r = cut_as_snprintf(want, size, put); !r)
				return r;
		return ::testing::AssertionSuccess();
	}
	if (k % 64 == 0) {
		for (std::size_t size = 0; size <= n + 17; size++)
			if (auto r = cut_as_snprintf(want, size, put); !r)
				return r;
		return ::testing::AssertionSuccess();
	}
	for (std::size_t size : {std::size_t{text_line_max}, n + 1, n,
	         static_cast<std::size_t>(rng() % (n + 1))})
		if (auto r = cut_as_snprintf(want, size, put); !r)
			return r;
	return ::testing::AssertionSuccess();
}

// A line shape: its format, and how its values are put.
enum class Put { result, one, text, pair };

struct Shape {
	const char *name;
	const char *fmt;
	Put put;
	int count;
	const char *then;	// for Put::text, a second line from the same text
};

// The program's lines, and two other precisions, whose writer the
// program's share.
const Shape shapes[] = {
    {"Result", "Case %d: cos(%.3lf) = %.12lf\n", Put::result, property_count, nullptr},
    {"Detla", "Detla: %lf\n", Put::one, property_count, nullptr},
    {"CosNText", "CosN: %lf\n", Put::text, property_count, "CosNMinus1: %lf\n"},
    {"Fixed0", "%.0f;", Put::one, property_count / 10, nullptr},
    {"Fixed17Text", "x = %.17lf", Put::text, property_count / 10, "%.17f\n"},
    {"CosNPair", "CosN: %lf\n", Put::pair, property_count, "CosNMinus1: %lf\n"},
};

// put_line_pair(buf, size, ...) against want, both lines: whole when
// size has room for them and their NUL, and otherwise -1; never a byte
// outside size; t0 the text of the first line's value, as snprintf
// writes it.
template <typename Put>
::testing::AssertionResult
pair_in(const std::string &want, const std::string &text0, std::size_t size, Put put)
{
	static char buf[guard + 2 * text_line_max + guard];
	std::size_t span = guard + size + guard;
	number_text t0;
	std::memset(buf, fill, span);
	int n = put(buf + guard, size, &t0);
	bool whole = size > want.size();
	bool same = whole ? n == static_cast<int>(want.size()) &&
	    std::memcmp(buf + guard, want.c_str(), want.size() + 1) == 0 : n == -1;
	same = same && t0.len == static_cast<int>(text0.size()) && t0.s == text0;
	if (same && std::all_of(buf, buf + guard, is_fill) &&
	    std::all_of(buf + guard + size, buf + span, is_fill))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "size " << size << ": " << n << ' '
	    << shown(buf, span) << ", text " << shown(t0.s, static_cast<std::size_t>(t0.len > 0 ? t0.len : 0))
	    << "\n  want " << want.size() << ' ' << shown(want) << ", text " << shown(text0);
}

class LineShape : public ::testing::TestWithParam<Shape> {};

TEST_P(LineShape, AsTheCRuntime)
{
	const Shape &s = GetParam();
	const line_format lf = line_format_of(s.fmt);
	const line_format then = line_format_of(s.then != nullptr ? s.then : s.fmt);
	ASSERT_NE(0, lf.sig) << s.fmt;
	ASSERT_NE(0, then.sig) << s.then;
	Values gen(300 + static_cast<std::uint64_t>(&s - shapes));
	number_text t;
	for (int k = 0; k < s.count; k++) {
		double x = gen.any(), y = gen.any();
		int i = gen.any_int();
		switch (s.put) {
		case Put::result:
			ASSERT_TRUE(cut_at_sizes(runtime_text(s.fmt, i, x, y), [&](char *b, std::size_t n) {
				return put_line(b, n, lf, i, x, y);
			}, k, gen.rng())) << "values " << i << ", " << described(x) << ", " << described(y);
			break;
		case Put::one:
			ASSERT_TRUE(cut_at_sizes(runtime_text(s.fmt, x), [&](char *b, std::size_t n) {
				return put_line(b, n, lf, x);
			}, k, gen.rng())) << "value " << described(x);
			break;
		case Put::text:
			number_text_of(t, x, lf.prec[0]);
			ASSERT_TRUE(cut_at_sizes(runtime_text(s.fmt, x), [&](char *b, std::size_t n) {
				return put_line(b, n, lf, t);
			}, k, gen.rng())) << "value " << described(x);
			ASSERT_TRUE(cut_at_sizes(runtime_text(s.then, x), [&](char *b, std::size_t n) {
				return put_line(b, n, then, t);
			}, k, gen.rng())) << "value " << described(x) << ", the text again";
			break;
		case Put::pair: {
			number_text_of(t, y, then.prec[0]);
			std::string want = runtime_text(s.fmt, x) + runtime_text(s.then, y),
			    text0 = runtime_text("%.*f", lf.prec[0], x);
			const line_pair lp = line_pair_of(lf, then);
			auto put = [&](char *b, std::size_t n, number_text *t0) {
				return put_line_pair(b, n, lp, x, t0, t);
			};
			std::size_t n = want.size(), r = static_cast<std::size_t>(gen.rng()() % (n + 1));
			if (k % 64 == 0) {
				for (std::size_t size = 0; size <= n + 40; size++)
					ASSERT_TRUE(pair_in(want, text0, size, put))
					    << described(x) << ", " << described(y);
			}
			for (std::size_t size : {std::size_t{2 * text_line_max}, n + 1, n, r})
				ASSERT_TRUE(pair_in(want, text0, size, put))
				    << described(x) << ", " << described(y);
			break;
		}
		}
	}
}

std::string
shape_name(const ::testing::TestParamInfo<Shape> &info)
{
	return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Each, LineShape, ::testing::ValuesIn(shapes), shape_name);

// A pair whose second line has another precision than the first's
// cannot take the first line's text for the next pair: a run puts none,
// and put_line_pair puts each with the text it is given.
TEST(PutLinePairs, OtherPrecisionsTakeTheGeneralWay)
{
	const line_format cosn = line_format_of("CosN: %lf\n"), third = line_format_of("x %.3lf\n");
	const line_pair lp = line_pair_of(cosn, third);
	const double v[2] = {0.5, 0.25};
	char buf[2 * text_line_max];
	number_text t, u;
	int done = -1;
	number_text_of(t, 1.0, 3);
	EXPECT_EQ(0, put_line_pairs(buf, sizeof buf, lp, v, 2, &t, &done));
	EXPECT_EQ(0, done);
	ASSERT_EQ(23, put_line_pair(buf, sizeof buf, lp, v[0], &u, t));
	EXPECT_EQ("CosN: 0.500000\nx 1.000\n", std::string(buf, 23));
}

// A search's pairs by put_line_pairs, a run of values at a time into
// room of every size: the pairs put are whole and the first of those
// snprintf makes for the values, each second line with the value
// before's text; the text kept is the last value's; nothing is written
// past the room; and a run that puts none leaves the next pair to
// put_line_pair, as the trace does.
TEST(PutLinePairs, AsTheCRuntime)
{
	const line_format cosn = line_format_of("CosN: %lf\n"),
	    cosn1 = line_format_of("CosNMinus1: %lf\n");
	const line_pair lp = line_pair_of(cosn, cosn1);
	Values gen(900);
	static char buf[guard + 40 * text_line_max + guard];
	// Runs of 9 values on average: some 10^6 values in all.
	for (int k = 0; k < property_count / 8; k++) {
		int n = 1 + static_cast<int>(gen.rng()() % 17);
		double v[17], w = gen.mixed();
		std::string want;
		for (int j = 0; j < n; j++) {
			v[j] = k % 3 == 0 ? gen.mixed() : gen.uniform();
			want += runtime_text("CosN: %lf\nCosNMinus1: %lf\n", v[j], j == 0 ? w : v[j - 1]);
		}
		std::size_t size = k % 4 == 0 ? static_cast<std::size_t>(gen.rng()() % (want.size() + 200))
		    : 40 * text_line_max;
		number_text t, u;
		number_text_of(t, w, 6);
		std::string got;
		std::memset(buf, fill, sizeof buf);
		int at = 0, done = 0;
		// The runs, and a pair the general way between them, while the
		// room lasts.
		while (at < n) {
			std::size_t used = got.size(), left = size > used ? size - used : 0;
			int m = put_line_pairs(buf + guard + used, left, lp, v + at, n - at, &t, &done);
			ASSERT_GE(m, 0);
			got.append(buf + guard + used, static_cast<std::size_t>(m));
			at += done;
			if (at == n || done > 0)
				continue;
			if (size < got.size() + 2 * text_line_max)
				break;
			left = 2 * text_line_max;
			m = put_line_pair(buf + guard + got.size(), left, lp, v[at], &u, t);
			ASSERT_GT(m, 0);
			got.append(buf + guard + got.size(), static_cast<std::size_t>(m));
			t = u;
			at++;
		}
		ASSERT_EQ(want.substr(0, got.size()), got) << "values from " << described(v[0]);
		if (at > 0) {
			ASSERT_EQ(runtime_text("%.6f", v[at - 1]), std::string(t.s)) << described(v[at - 1]);
		}
		ASSERT_TRUE(std::all_of(buf, buf + guard, is_fill));
		ASSERT_TRUE(std::all_of(buf + guard + size, buf + sizeof buf, is_fill)) << size;
	}
}

// Pairs whose pieces are short or empty: in a run, a second line takes
// its text from where the first line before it put it, which may then
// lie fewer than 16 bytes back.  The run gives snprintf's bytes all the
// same (and AddressSanitizer sees no overlapping copy), the shortest
// texts, "inf" and "nan", included.
TEST(PutLinePairs, ShortPiecesAsTheCRuntime)
{
	struct Row {
		const char *f0, *f1;
	};
	const Row rows[] = {
	    {"%lf", "%lf"}, {"%lf\n", "%lf"}, {"%lf", "%lf\n"}, {"a%lf", "b%lf\n"},
	    {"CosN: %lf\n", "CosNMinus1: %lf\n"},
	};
	const double v[8] = {inf, -inf, nan, inf, 0.5, nan, -inf, 1.0};
	for (const Row &r : rows) {
		const line_format lf0 = line_format_of(r.f0), lf1 = line_format_of(r.f1);
		const line_pair lp = line_pair_of(lf0, lf1);
		std::string want;
		for (int j = 0; j < 8; j++)
			want += runtime_text(r.f0, v[j]) + runtime_text(r.f1, j == 0 ? inf : v[j - 1]);
		char buf[4 * text_line_max];
		number_text t, u;
		number_text_of(t, inf, 6);
		std::string got;
		int at = 0, done = 0;
		while (at < 8) {
			int m = put_line_pairs(buf, sizeof buf, lp, v + at, 8 - at, &t, &done);
			ASSERT_GE(m, 0) << r.f0 << r.f1;
			got.append(buf, static_cast<std::size_t>(m));
			if ((at += done) == 8 || done > 0)
				continue;
			m = put_line_pair(buf, sizeof buf, lp, v[at++], &u, t);
			ASSERT_GT(m, 0) << r.f0 << r.f1;
			got.append(buf, static_cast<std::size_t>(m));
			t = u;
		}
		EXPECT_EQ(want, got) << r.f0 << r.f1;
		EXPECT_EQ(runtime_text("%.6f", v[7]), std::string(t.s)) << r.f0 << r.f1;
	}
}

// The fixed text of the dashes line, at every room size.
TEST(PutLine, LiteralAlone)
{
	std::mt19937_64 rng(1);
	for (const char *fmt : {"-------------\n", "", "%%", "100%% sure\n",
	         "a literal of more than sixteen bytes, and more than thirty-two\n"}) {
		const line_format lf = line_format_of(fmt);
		ASSERT_NE(0, lf.sig) << fmt;
		ASSERT_TRUE(cut_at_sizes(runtime_text(fmt, 0), [&](char *b, std::size_t n) {
			return put_line(b, n, lf);
		}, 0, rng)) << fmt;
	}
}

// The formats that line_format_of takes, with literal text before,
// between and after their conversions, at every room size, against the
// C runtime's text of the same format.
TEST(LineFormat, Takes)
{
	struct Row {
		const char *fmt;
		std::vector<int> prec;	// -1: %d
	};
	const Row rows[] = {
	    {"%lf", {6}},
	    {"%f", {6}},
	    {"%.0f", {0}},
	    {"%.17lf", {17}},
	    {"%.00003lf", {3}},
	    {"%.017f", {17}},
	    {"[%.12f]", {12}},
	    {"%d: %.3lf %.3lf", {-1, 3, 3}},
	    {"%d%%%lf%%%lf", {-1, 6, 6}},
	    {"%%d %d %.1f %.2f", {-1, 1, 2}},
	    {"Case %d: cos(%.3lf) = %.12lf\n", {-1, 3, 12}},
	};
	std::mt19937_64 rng(2);
	Values gen(3);
	for (const Row &r : rows) {
		const line_format lf = line_format_of(r.fmt);
		ASSERT_NE(0, lf.sig) << r.fmt;
		ASSERT_EQ(static_cast<int>(r.prec.size()), lf.nconv) << r.fmt;
		for (std::size_t j = 0; j < r.prec.size(); j++)
			EXPECT_EQ(r.prec[j], lf.prec[j]) << r.fmt << ", conversion " << j;
		for (int k = 0; k < 64; k++) {
			int i = gen.any_int();
			double x = gen.any(), y = gen.any();
			if (r.prec.size() == 1) {
				ASSERT_TRUE(cut_at_sizes(runtime_text(r.fmt, x), [&](char *b, std::size_t n) {
					return put_line(b, n, lf, x);
				}, 0, rng)) << r.fmt << ' ' << described(x);
			} else if (r.prec.size() == 3) {
				ASSERT_TRUE(cut_at_sizes(runtime_text(r.fmt, i, x, y),
				    [&](char *b, std::size_t n) { return put_line(b, n, lf, i, x, y); }, 0,
				    rng)) << r.fmt << ' ' << i << ' ' << described(x) << ' ' << described(y);
			}
		}
	}
}

// A format with anything else is refused, and so is every line put
// with it: -1, with nothing written.
TEST(LineFormat, Refuses)
{
	std::string long_text(line_text_max + 1, 'a');
	std::string longest(line_text_max, 'a'), past = longest + "%db";
	const char *rows[] = {"%", "abc%", "%5d", "%-d", "%+f", "% f", "%#f", "%05.1f", "%e", "%g",
	    "%a", "%F", "%x", "%u", "%i", "%s", "%c", "%ld", "%lld", "%hd", "%Lf", "%.f", "%.lf",
	    "%.18f", "%.99lf", "%.000000000000000000018f", "%l", "%llf", "%.3", "%.3l", "%1$d",
	    "%*d", "%.*f", "%d %d %d %d", "%lf%lf%lf%lf", long_text.c_str(), past.c_str()};
	number_text t;
	number_text_of(t, 0.5, 6);
	for (const char *fmt : rows) {
		const line_format lf = line_format_of(fmt);
		EXPECT_EQ(0, lf.sig) << fmt;
		char buf[8] = "abcdefg";
		EXPECT_EQ(-1, put_line(buf, sizeof buf, lf)) << fmt;
		EXPECT_EQ(-1, put_line(buf, sizeof buf, lf, 0.5)) << fmt;
		EXPECT_EQ(-1, put_line(buf, sizeof buf, lf, 1, 0.5, 0.5)) << fmt;
		EXPECT_EQ(-1, put_line(buf, sizeof buf, lf, t)) << fmt;
		EXPECT_STREQ("abcdefg", buf) << fmt;
	}
	// The most literal text it takes.
	const line_format lf = line_format_of(longest.c_str());
	ASSERT_NE(0, lf.sig);
	char buf[text_line_max];
	EXPECT_EQ(line_text_max, put_line(buf, sizeof buf, lf));
	EXPECT_EQ(longest, buf);
}

// Values of other kinds than the format's conversions are refused, and
// so is a text of another precision, or one that number_text_of refused.
TEST(PutLine, RefusesOtherValues)
{
	const line_format result = line_format_of("Case %d: cos(%.3lf) = %.12lf\n"),
	    one = line_format_of("CosN: %lf\n"), two = line_format_of("%lf %lf"),
	    dashes = line_format_of("-------------\n"), int_alone = line_format_of("%d");
	number_text t3, t6, bad;
	number_text_of(t3, 0.5, 3);
	number_text_of(t6, 0.5, 6);
	number_text_of(bad, 0.5, 18);
	EXPECT_EQ(-1, bad.prec);
	EXPECT_EQ(-1, bad.len);
	number_text_of(bad, 0.5, -1);
	EXPECT_EQ(-1, bad.len);
	char buf[64] = "untouched";
	EXPECT_EQ(-1, put_line(buf, sizeof buf, result, 0.5));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, result, t3));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, result));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, one, 1, 0.5, 0.5));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, one, t3));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, one, bad));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, one));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, two, 0.5));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, two, t6));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, dashes, 0.5));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, dashes, t6));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, int_alone, 0.5));
	EXPECT_EQ(-1, put_line(buf, sizeof buf, int_alone, t6));
	EXPECT_STREQ("untouched", buf);
	EXPECT_EQ(15, put_line(buf, sizeof buf, one, t6));
	EXPECT_STREQ(runtime_text("CosN: %lf\n", 0.5).c_str(), buf);
}

// A number's text at each precision it takes, against the C runtime's
// "%.*f": the program's 3, 6 and 12 decimals with the most values.
class NumberTextOf : public ::testing::TestWithParam<int> {};

TEST_P(NumberTextOf, AsTheCRuntime)
{
	int p = GetParam();
	int count = p == 3 || p == 6 || p == 12 ? property_count : property_count / 20;
	Values gen(400 + static_cast<std::uint64_t>(p));
	number_text t;
	for (int k = 0; k < count; k++) {
		double v = gen.any();
		std::string want = runtime_text("%.*f", p, v);
		number_text_of(t, v, p);
		ASSERT_TRUE(t.prec == p && t.len == static_cast<int>(want.size()) &&
		    std::memcmp(t.s, want.c_str(), want.size() + 1) == 0)
		    << "precision " << p << ", " << described(v) << "\n  want " << shown(want)
		    << "\n  got  " << t.len << ' ' << shown(t.s, std::strlen(t.s));
	}
}

INSTANTIATE_TEST_SUITE_P(Each, NumberTextOf, ::testing::Range(0, 18), precision_name);

TEST(PutDecimal, AsToString)
{
	std::mt19937_64 rng(5);
	std::vector<std::uint64_t> vals = {0, UINT64_MAX, UINT64_MAX - 1};
	for (std::uint64_t p = 1; p <= UINT64_MAX / 10; p *= 10) {
		vals.insert(vals.end(), {p - 1, p, p + 1, 10 * p - 1});
	}
	for (int k = 0; k < property_count; k++)
		vals.push_back(rng() >> (rng() % 64));
	for (std::uint64_t u : vals) {
		char buf[32];
		std::memset(buf, fill, sizeof buf);
		char *end = put_decimal(buf, u);
		std::string want = std::to_string(u);
		ASSERT_EQ(want, std::string(buf, static_cast<std::size_t>(end - buf)));
		ASSERT_TRUE(std::all_of(end, buf + sizeof buf, is_fill)) << u;
	}
}

}  // namespace
