// Putting lines: put_line, from values and from number texts, gives
// the C runtime's bytes for the program's lines and other shapes, cut
// at every room size, and refuses what its format does not hold; the
// texts of numbers are the runtime's at every precision.
#include "text_test.h"

#include "support.h"

namespace {

#ifdef __GLIBC__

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


// A line head through runs of case numbers: each line, from the head
// kept by the lines before, is the C runtime's, byte for byte and cut
// alike, whatever the numbers (one more each line, across 9s and the
// growth of a digit, gaps, repeats, jumps back, negatives, INT_MIN and
// INT_MAX) and the values (short, long, carried, special, past 2^63),
// and a line put into little room between them leaves the head as it
// was.
struct HeadRun {
	const char *name;
	std::vector<int> numbers;
};

std::vector<int>
numbers_from(int first, int count)
{
	std::vector<int> v;
	for (int k = 0; k < count; k++)
		v.push_back(first + k);
	return v;
}

class LineHead : public ::testing::TestWithParam<HeadRun> {};

TEST_P(LineHead, AsTheCRuntime)
{
	const char *fmt = "Case %d: cos(%.3lf) = %.12lf\n";
	static const line_format result = line_format_of(fmt);
	const double values[][2] = {
	    {-0.422801, 0.911943197638}, {0.0625, 0x1p-13}, {9.9995, 9.9999999999995},
	    {0.9995, -0.9999999999995}, {-0.0, 0x1p-12}, {inf, -inf}, {nan, -nan},
	    {12.5, 123.4567890123455}, {1e300, 0.5}, {0.25, -1e19}, {0x1p-12, 0x1.8p-40},
	    {8.0, 0x1p-8}, {-7.999999999999999, 0x1.fffffffffffffp-9}, {9.5, -0x1p-11},
	};
	const std::size_t nvalues = sizeof values / sizeof values[0];
	line_head head = line_head_of(result);
	std::size_t k = 0;
	for (int i : GetParam().numbers) {
		const double *v = values[k++ % nvalues];
		// Every seventh line in 21 bytes, cut as snprintf cuts it, and
		// the rest in a line's room.
		std::size_t size = k % 7 == 0 ? 21 : text_line_max;
		std::string want = runtime_text(fmt, i, v[0], v[1]);
		char got[text_line_max + 16];
		int m = put_line(got, size, head, i, v[0], v[1]);
		ASSERT_EQ(static_cast<int>(want.size()), m) << i;
		ASSERT_EQ(want.substr(0, std::min(want.size(), size - 1)), std::string(got))
		    << i << ", size " << size;
	}
}

INSTANTIATE_TEST_SUITE_P(Runs, LineHead, ::testing::Values(
    HeadRun{"FromOne", numbers_from(1, 1200)},
    HeadRun{"ThroughZero", numbers_from(-25, 50)},
    HeadRun{"ToIntMax", numbers_from(INT_MAX - 30, 31)},
    HeadRun{"AtIntMin", numbers_from(INT_MIN, 30)},
    HeadRun{"GapsAndRepeats", {1, 2, 4, 5, 5, 9, 10, 19, 19, 20, 99, 101, 100, 101, 102}},
    HeadRun{"Jumps", {999, 1000, 1001, 999999, 1000000, 7, 8, INT_MAX, INT_MIN, INT_MIN + 1,
        -1, 0, 1, 2, INT_MAX - 1, INT_MAX, 0, 1}}), CaseName());

#endif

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

}  // namespace
