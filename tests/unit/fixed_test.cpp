// The fixed-point writer: its carry on its own, and through format_line
// snprintf's bytes and length at every precision the fast path takes,
// ties, carries, the signs of zeros, infinities and NaN, both sides of
// 2^63, lines cut at every size, and the step aside to the C library in
// another rounding mode.
#include "text_test.h"

#include "fixed.h"
#include "support.h"

namespace {

#if NUMBER_TEXT_FAST
// The carry of a round up into the text before it, digit by digit back
// past the '.': it stops at a '-', as at the text's start, when the
// digits are all 9s (false: the text grows), and reads and writes no
// byte before the start.
struct CarryRow {
	const char *name;
	const char *text;
	bool carried;
	const char *after;	// the text when carried
};

class CarryDigits : public ::testing::TestWithParam<CarryRow> {};

TEST_P(CarryDigits, AsAtSchool)
{
	const CarryRow &r = GetParam();
	std::size_t n = std::strlen(r.text);
	char buf[16];
	std::memset(buf, fill, sizeof buf);
	std::memcpy(buf + 1, r.text, n);
	EXPECT_EQ(r.carried, carry_digits(buf + 1, buf + 1 + n)) << r.text;
	EXPECT_EQ(fill, buf[0]) << r.text;
	if (r.carried) {
		EXPECT_EQ(r.after, std::string(buf + 1, n)) << r.text;
	}
}

INSTANTIATE_TEST_SUITE_P(Texts, CarryDigits, ::testing::Values(
    CarryRow{"NinesAfterTheSign", "-9.9", false, nullptr},
    CarryRow{"NinesFromTheStart", "99.9", false, nullptr},
    CarryRow{"PastThePoint", "-0.9", true, "-1.0"},
    CarryRow{"IntoTheTens", "-19.99", true, "-20.00"},
    CarryRow{"TheLastDigit", "1.28", true, "1.29"}), CaseName());
#endif

#ifdef __GLIBC__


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
	EXPECT_TRUE(in_other_rounding_modes(
	    [&] { return same_lines(gen.any_int(), gen.tie(3), gen.mixed()); }));
}


#endif

}  // namespace
