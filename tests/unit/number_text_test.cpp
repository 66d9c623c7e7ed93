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
#include "number_text.h"

// The comparison is with this C library's snprintf and strtod, which the
// program's are only on glibc.  With MinGW the test's own (C++) headers
// switch snprintf to MinGW's, while number_text is msvcrt's there, and
// nothing more: the case tables and folders pin that text.
#ifdef __GLIBC__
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

std::string
precision_name(const ::testing::TestParamInfo<int> &info)
{
	char buf[16];
	std::snprintf(buf, sizeof buf, "p%d", info.param);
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
		for (int i = 0; i < 2000; i++) {
			auto r = same_lines(gen.any_int(), gen.tie(3), gen.mixed());
			if (!r) {
				std::fesetround(FE_TONEAREST);
				FAIL() << "rounding mode " << mode << ": " << r.message();
			}
		}
		std::fesetround(FE_TONEAREST);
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
	ASSERT_STREQ(",", std::localeconv()->decimal_point);
	auto r = same_lines(7, 0.0625, -1.5);
	double v = 0;
	bool dot = read_real("1.5", 3, &v), comma = read_real("1,5", 3, &v);
	std::setlocale(LC_NUMERIC, saved_locale_.c_str());
	EXPECT_TRUE(r);
	EXPECT_FALSE(dot);
	EXPECT_TRUE(comma);
	EXPECT_EQ(v, 1.5);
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
		for (int i = 0; i < 2000; i++) {
			auto r = same_reading(gen.digits(1 + static_cast<std::size_t>(gen.rng()() % 30)));
			if (!r) {
				std::fesetround(FE_TONEAREST);
				FAIL() << "rounding mode " << mode << ": " << r.message();
			}
		}
		std::fesetround(FE_TONEAREST);
	}
}

}  // namespace
#endif
