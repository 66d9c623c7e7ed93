// The fields of a case: the numbers that the short ways read and refuse
// as strtod does, and the state that those ways hold to.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "batch_harness.h"
#include "batch_table.h"
#include "case_fields.h"
#include "case_reader.h"
#include "number_text.h"
#include "support.h"

namespace {

using namespace std::string_literals;

// The fields that a case's fast paths read, and the bytes beside their
// bounds: two digits, three, a digit spoilt after them, ':' after '9',
// 15 digits and 16, an exponent of 4 digits and of 5.
INSTANTIATE_TEST_SUITE_P(Fields, BatchTest, ::testing::Values(
    BatchCase{"type_two_digits", "1\n12 0 0\n", "", at("2: case 1: type: 12 is not 1 or 2\n"), 1},
    BatchCase{"type_three_digits", "1\n123 0 0\n", "", at("2: case 1: type: 123 is not 1 or 2\n"), 1},
    BatchCase{"type_two_digits_spoilt", "1\n12x 0 0\n", "", at("2: case 1: type: \"12x\" is not an integer\n"),
        1},
    BatchCase{"type_line_before_its_fields", "2\n1 0 0\n\n12\n0\n0\n", case1,
        at("4: case 2: type: 12 is not 1 or 2\n"), 1},
    BatchCase{"type_colon", "1\n: 0 0\n", "", at("2: case 1: type: \":\" is not an integer\n"), 1},
    BatchCase{"type_digit_colon", "1\n1: 0 0\n", "", at("2: case 1: type: \"1:\" is not an integer\n"), 1},
    BatchCase{"parameter_two_digits", "1\n1 0 12\n", case1, "", 0},
    BatchCase{"parameter_digit_colon", "1\n1 0 1:\n", "", at("2: case 1: parameter: \"1:\" is not a number\n"),
        1},
    BatchCase{"parameter_two_digits_spoilt", "1\n1 0 12x\n", "",
        at("2: case 1: parameter: \"12x\" is not a number\n"), 1},
    BatchCase{"x_fifteen_digits", "1\n1 1.00000000000000 0\n", "Case 1: cos(1.000) = 0.500000000000\n", "", 0},
    BatchCase{"x_sixteen_digits", "1\n1 1.000000000000000 0\n", "Case 1: cos(1.000) = 0.500000000000\n", "",
        0},
    BatchCase{"x_exponent", "1\n1 1e0 0\n", "Case 1: cos(1.000) = 0.500000000000\n", "", 0},
    BatchCase{"x_exponent_of_five_digits", "1\n1 10e-00001 0\n", "Case 1: cos(1.000) = 0.500000000000\n",
        "", 0},
    BatchCase{"x_exponent_spoilt", "1\n1 1e-06x 0\n", "", at("2: case 1: x: \"1e-06x\" is not a number\n"),
        1}),
    CaseName());

// What a number is: the C library's strtod.  msvcrt reads a d exponent,
// and no hex or nan forms.
#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Numbers, BatchTest, ::testing::Values(
    BatchCase{"x_d_exponent", "1\n1 1d0 0\n", "Case 1: cos(1.000) = 0.500000000000\n", "", 0},
    BatchCase{"x_hex_float", "1\n1 0x1p0 0\n", "", at("2: case 1: x: \"0x1p0\" is not a number\n"), 1},
    BatchCase{"parameter_nan_payload", "1\n1 1 nan(123)\n", "",
        at("2: case 1: parameter: \"nan(123)\" is not a number\n"), 1}),
    CaseName());
#else
INSTANTIATE_TEST_SUITE_P(Numbers, BatchTest, ::testing::Values(
    BatchCase{"x_d_exponent", "1\n1 1d0 0\n", "", at("2: case 1: x: \"1d0\" is not a number\n"), 1},
    BatchCase{"x_hex_float", "1\n1 0x1p0 0\n", "Case 1: cos(1.000) = 0.500000000000\n", "", 0},
    BatchCase{"parameter_nan_payload", "1\n1 1 nan(123)\n", "Case 1: cos(1.000) = 0.500000000000\n",
        "", 0}),
    CaseName());
#endif

// "inf" is a number only without a point: strtod stops at the 'i' of
// ".inf".  A type-2 case with tolerance -1 ends at its first iteration,
// with 0.
INSTANTIATE_TEST_SUITE_P(Words, BatchTest, ::testing::Values(
    BatchCase{"x_point_inf", "1\n1 .inf 0\n", "", at("2: case 1: x: \".inf\" is not a number\n"), 1},
    BatchCase{"x_minus_point_inf", "1\n1 -.inf 0\n", "", at("2: case 1: x: \"-.inf\" is not a number\n"), 1},
    BatchCase{"x_plus_point_inf", "1\n2 +.inf -1\n", "", at("2: case 1: x: \"+.inf\" is not a number\n"), 1},
    BatchCase{"x_digit_point_inf", "1\n2 1.inf -1\n", "", at("2: case 1: x: \"1.inf\" is not a number\n"), 1},
    BatchCase{"parameter_point_inf", "1\n1 0 .inf\n", "", at("2: case 1: parameter: \".inf\" is not a number\n"),
        1},
    BatchCase{"parameter_point_inf_at_the_end", "1\n1 0 .inf", "",
        at("2: case 1: parameter: \".inf\" is not a number\n"), 1}),
    CaseName());

// The words of infinity and NaN, which glibc's strtod reads after an
// optional sign in any case, and "nan" with a payload in parentheses,
// each negated for '-': a NaN's sign shows where it is printed, as
// "-nan".  As x of a type-2 case with tolerance -1, the word is printed
// and the case gives the first iteration's 0.  As the tolerance of
// cos(0), printed in the trace: inf and every NaN are never exceeded, so
// the search runs until its sums are NaN and gives -1; -inf is exceeded
// at once, and the case gives 0.  msvcrt's strtod reads no word.
struct WordCase {
	const char *tok;
	const char *shown;	// its value as a line prints it; null: not a number
};

void
PrintTo(const WordCase &w, std::ostream *os)
{
	*os << '"' << w.tok << '"';
}

class WordField : public ::testing::TestWithParam<WordCase> {
protected:
	static const char *shown()
	{
#ifdef _WIN32
		return nullptr;
#else
		return GetParam().shown;
#endif
	}
};

TEST_P(WordField, AsX)
{
	const char *tok = GetParam().tok, *v = shown();
	batch_run got = run_batch_on("1\n2 "s + tok + " -1\n");
	ASSERT_TRUE(got.ok);
	EXPECT_EQ(v ? "Case 1: cos("s + v + ") = 0.000000000000\n" : "", got.out);
	EXPECT_EQ(v ? "" : at("2: case 1: x: \"") + tok + "\" is not a number\n", got.err);
	EXPECT_EQ(v ? 0 : 1, got.status);
}

TEST_P(WordField, AsTolerance)
{
	const char *tok = GetParam().tok, *v = shown();
	batch_run got = run_batch_on("1\n2 0 "s + tok + "\n", trace_to::capture);
	ASSERT_TRUE(got.ok);
	if (v == nullptr) {
		EXPECT_EQ("", got.out);
		EXPECT_EQ(at("2: case 1: parameter: \"") + tok + "\" is not a number\n", got.err);
		EXPECT_EQ(1, got.status);
		return;
	}
	std::string head = "-------------\nDetla: "s + v + "\n";
	EXPECT_EQ(head, got.trace.substr(0, head.size()));
	EXPECT_EQ(v == "-inf"s ? "Case 1: cos(0.000) = 0.000000000000\n" : "Case 1: cos(0.000) = -1.000000000000\n",
	    got.out);
	EXPECT_EQ("", got.err);
	EXPECT_EQ(0, got.status);
}

INSTANTIATE_TEST_SUITE_P(Words, WordField, ::testing::Values(WordCase{"nan", "nan"}, WordCase{"+nan", "nan"},
    WordCase{"-nan", "-nan"}, WordCase{"NAN", "nan"}, WordCase{"NaN", "nan"}, WordCase{"-NaN", "-nan"},
    WordCase{"nan()", "nan"}, WordCase{"nan(1)", "nan"}, WordCase{"-nan(1)", "-nan"},
    WordCase{"inf", "inf"}, WordCase{"+inf", "inf"}, WordCase{"-inf", "-inf"}, WordCase{"INF", "inf"},
    WordCase{"-InF", "-inf"}, WordCase{"infinity", "inf"}, WordCase{"-infinity", "-inf"},
    WordCase{"Infinity", "inf"}, WordCase{"nanx", nullptr}, WordCase{"nan(", nullptr},
    WordCase{"nana", nullptr}, WordCase{"na", nullptr}, WordCase{"n", nullptr}, WordCase{"-nanx", nullptr},
    WordCase{"infx", nullptr}, WordCase{"in", nullptr}, WordCase{"infinit", nullptr},
    WordCase{"infinityx", nullptr}, WordCase{"-infx", nullptr}, WordCase{"--nan", nullptr},
    WordCase{"+-inf", nullptr}, WordCase{".nan", nullptr}, WordCase{"1nan", nullptr}));

// Integers of 20 digits, which 64 bits cannot hold: 2^64 =
// 18446744073709551616 and 4 * 2^64 + 2^17 = 73786976294838337536 are
// doubles, and read as such, never as their digits modulo 2^64 (0 and
// 131072).  A tolerance of 2^64 is never exceeded by the sums of cos(0),
// 0 and 1: the search runs until they are NaN, and gives -1.
INSTANTIATE_TEST_SUITE_P(Digits, BatchTest, ::testing::Values(
    BatchCase{"x_twenty_digits", "1\n2 18446744073709551616 -1\n",
        "Case 1: cos(18446744073709551616.000) = 0.000000000000\n", "", 0},
    BatchCase{"x_twenty_digits_negative", "1\n2 -73786976294838337536 -1\n",
        "Case 1: cos(-73786976294838337536.000) = 0.000000000000\n", "", 0},
    BatchCase{"x_twenty_digits_exponent", "1\n2 18446744073709551616e0 -1\n",
        "Case 1: cos(18446744073709551616.000) = 0.000000000000\n", "", 0},
    BatchCase{"x_twenty_digits_point", "1\n2 1844674407370955161.6e1 -1\n",
        "Case 1: cos(18446744073709551616.000) = 0.000000000000\n", "", 0},
    BatchCase{"x_twenty_digits_at_the_end", "1\n2 -73786976294838337536 -1",
        "Case 1: cos(-73786976294838337536.000) = 0.000000000000\n", "", 0},
    BatchCase{"parameter_twenty_digits", "1\n2 0 18446744073709551616\n", "Case 1: cos(0.000) = -1.000000000000\n",
        "", 0},
    BatchCase{"parameter_twenty_digits_at_the_end", "1\n2 0 18446744073709551616",
        "Case 1: cos(0.000) = -1.000000000000\n", "", 0}),
    CaseName());

// Where a case lies changes nothing.  A case whose three tokens lie whole
// in the bytes read may take the short way of a whole case; the same
// case cut by the end of a block, at any of its bytes, is read a field at
// a time, by the rule alone.  The tokens are those at the bounds of the
// short way and beside them, in each field.
class FieldRule : public ::testing::TestWithParam<const char *> {};

TEST_P(FieldRule, TheSameWhereverTheCaseLies)
{
	const std::string kase = GetParam();
	batch_run whole = run_batch_on("1\n" + kase + "\n", trace_to::capture);
	ASSERT_TRUE(whole.ok);
	for (std::size_t k = 1; k <= kase.size() + 1; k++) {
		batch_run cut = run_batch_on(padded_to("1\n", block_size - k, kase + "\n"),
		    trace_to::capture);
		ASSERT_TRUE(cut.ok);
		EXPECT_EQ(whole.out, cut.out) << k;
		EXPECT_EQ(whole.trace, cut.trace) << k;
		EXPECT_EQ(whole.err, cut.err) << k;
		EXPECT_EQ(whole.status, cut.status) << k;
	}
}

INSTANTIATE_TEST_SUITE_P(Types, FieldRule, ::testing::Values("1 0.5 3", "2 0.5 0.25", "01 0.5 3",
    "12 0.5 3", "+1 0.5 3", "-1 0.5 3", "1.0 0.5 3", "1e0 0.5 3", "100 0.5 3", "2147483648 0.5 3",
    "1x 0.5 3"));
INSTANTIATE_TEST_SUITE_P(Xs, FieldRule, ::testing::Values("1 -0.25 3", "1 1e5 3", "1 1E-3 3",
    "1 123456789012345 3", "1 1234567890123456 3", "1 1e9999 3", "1 1e99999 3", "1 .5 3",
    "1 5. 3", "1 . 3", "1 1e 3", "1 0x1p0 3", "1 -0 3"));
// The words, each with its sign, in lower case and not, whole and beside
// their ends: x's sign shows in the result line, the tolerance's in the
// trace.
INSTANTIATE_TEST_SUITE_P(XWords, FieldRule, ::testing::Values("1 inf 3", "1 -inf 3", "1 +inf 3",
    "1 infinity 3", "1 -infinity 3", "1 nan 3", "1 -nan 3", "1 +nan 3", "1 NAN 3", "1 -NaN 3",
    "1 -INF 3", "1 Infinity 3", "1 infINITY 3", "1 nan(1) 3", "1 -nan() 3", "1 nanx 3", "1 nan( 3",
    "1 na 3", "1 infx 3", "1 in 3", "1 infinit 3", "1 infinityx 3", "1 .inf 3", "1 1.inf 3",
    "1 -.nan 3", "1 --nan 3"));
INSTANTIATE_TEST_SUITE_P(Parameters, FieldRule, ::testing::Values("1 0.5 12", "1 0.5 07",
    "1 0.5 2.9", "1 0.5 -0.5", "1 0.5 1e10", "1 0.5 123", "1 0.5 1:", "2 0.5 -1", "2 0.5 1e-300"));
INSTANTIATE_TEST_SUITE_P(ParameterWords, FieldRule, ::testing::Values("2 0.5 inf", "2 0.5 -inf",
    "2 0.5 +inf", "2 0.5 infinity", "2 0.5 -infinity", "2 0.5 nan", "2 0.5 -nan", "2 0.5 +nan",
    "2 0.5 NAN", "2 0.5 -NaN", "2 0.5 -INF", "2 0.5 Infinity", "2 0.5 nan(1)", "2 0.5 -nan()",
    "2 0.5 nanx", "2 0.5 na", "2 0.5 infx", "2 0.5 in", "2 0.5 infinit", "2 0.5 infinityx",
    "2 0.5 -nanx"));

// Where the fields' short ways are the program's (the glibc builds; see
// below), and they alone: elsewhere look_case takes no case.
#ifdef __GLIBC__
// look_common, on a case at the start of the bytes read, after a line
// end: what it takes, with the fields' values (each the double nearest
// the decimal, as the compiler reads its literal), the line of every
// token the reader's own (7), and the reader left after the case's last
// space, with that space's line end counted.  What it refuses is
// look_case's or the rule's, from where the case starts.
struct CommonCase {
	const char *text;
	bool taken;
	int32_t type;
	double x, param;
	uint64_t line;	// the reader's, after
};

void
PrintTo(const CommonCase &c, std::ostream *os)
{
	*os << '"' << c.text << '"';
}

class LookCommon : public ::testing::TestWithParam<CommonCase> {};

uint64_t
bits_of(double v)
{
	uint64_t b;
	std::memcpy(&b, &v, sizeof b);
	return b;
}

TEST_P(LookCommon, TakesTheCommonShape)
{
	static case_reader r;
	const CommonCase &want = GetParam();
	std::size_t n = std::strlen(want.text);
	std::memset(r.buf, 0, sizeof r.buf);
	std::memcpy(r.buf, want.text, n);
	r.pos = 0;
	r.end = n;
	r.line = 7;
	r.where = 6;
	r.last = '\n';
	text_begin_batch();
	ASSERT_TRUE(text_plain());
	case_fields c{};
	ASSERT_EQ(want.taken, look_common(r, c));
	if (!want.taken) {
		EXPECT_EQ(0u, r.pos);
		EXPECT_EQ(7u, r.line);
		EXPECT_EQ(6u, r.where);
		EXPECT_EQ('\n', r.last);
		return;
	}
	EXPECT_EQ(want.type, c.type);
	EXPECT_EQ(bits_of(want.x), bits_of(c.x));
	EXPECT_EQ(bits_of(want.param), bits_of(c.param));
	EXPECT_EQ(7u, c.type_line);
	EXPECT_EQ(r.buf + 2, c.x_text);
	EXPECT_EQ(r.buf + (std::strchr(want.text + 2, ' ') + 1 - want.text), c.param_text);
	EXPECT_EQ(n, r.pos);
	EXPECT_EQ(want.line, r.line);
	EXPECT_EQ(7u, r.where);
	EXPECT_EQ(static_cast<unsigned char>(want.text[n - 1]), r.last);
}

const double nan_bits = [] {
	uint64_t b = 0x7ff8000000000000u;
	double v;
	std::memcpy(&v, &b, sizeof v);
	return v;
}();

INSTANTIATE_TEST_SUITE_P(Shapes, LookCommon, ::testing::Values(
    CommonCase{"1 0.905607 2\n", true, 1, 0.905607, 2, 8},
    CommonCase{"2 -0.422801 5.24e-11\n", true, 2, -0.422801, 5.24e-11, 8},
    CommonCase{"2 0.771058 1.18e-11 ", true, 2, 0.771058, 1.18e-11, 7},
    CommonCase{"1 -2.580867 12\r", true, 1, -2.580867, 12, 8},
    CommonCase{"9 -0.000000 07\f", true, 9, -0.0, 7, 7},
    CommonCase{"2 0.5 inf\t", true, 2, 0.5, std::numeric_limits<double>::infinity(), 7},
    CommonCase{"2 -0.5 nan\n", true, 2, -0.5, nan_bits, 8},
    CommonCase{"2 9.9999999 1.5 ", true, 2, 9.9999999, 1.5, 7},
    CommonCase{"2 0.5 0.1234567\v", true, 2, 0.5, 0.1234567, 7},
    CommonCase{"2 0.5 -0.5 ", true, 2, 0.5, -0.5, 7},
    CommonCase{"2 0.5 5.0e-21 ", true, 2, 0.5, 5e-21, 7},	// 50 / 10^22
    CommonCase{"2 0.5 0.0e-05 ", true, 2, 0.5, 0.0, 7},
    CommonCase{"2 0.5 -0.0e-05 ", true, 2, 0.5, -0.0, 7},
    CommonCase{"2 0.5 5.0e-22 ", false, 0, 0, 0, 0},	// 10^23 is not a double
    CommonCase{"2 0.5 0.0e-99 ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 5.24e-1 ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 5.24e-111 ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 5.24e+11 ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 5.24E-11 ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 5.24e-1x ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 5.24e-11x", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 5e-11 ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 1.5x ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 123 ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 +1 ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 infinity\n", true, 2, 0.5, std::numeric_limits<double>::infinity(), 8},
    CommonCase{"2 0.5 infx ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 nan(1) ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 -inf ", false, 0, 0, 0, 0},
    CommonCase{"2 0.5 1", false, 0, 0, 0, 0},	// the NUL after the bytes read
    CommonCase{"1 0.12345678 3 ", false, 0, 0, 0, 0},
    CommonCase{"1 0. 3 ", false, 0, 0, 0, 0},
    CommonCase{"1 +0.5 3 ", false, 0, 0, 0, 0},
    CommonCase{"1 .5 3 ", false, 0, 0, 0, 0},
    CommonCase{"1 10.5 3 ", false, 0, 0, 0, 0},
    CommonCase{"1 0.5x 3 ", false, 0, 0, 0, 0},
    CommonCase{"1 inf 3 ", false, 0, 0, 0, 0},
    CommonCase{"12 0.5 3 ", false, 0, 0, 0, 0},
    CommonCase{"1\t0.5 3 ", false, 0, 0, 0, 0},
    CommonCase{"1 0.5\n3 ", false, 0, 0, 0, 0},
    CommonCase{"1  0.5 3 ", false, 0, 0, 0, 0},
    CommonCase{"1 0.5  3 ", false, 0, 0, 0, 0},
    CommonCase{" 1 0.5 3 ", false, 0, 0, 0, 0}));
#endif

// The lines of messages after cases of the common shape, ended by each
// line end: CR LF counts once, LF CR twice; a type is at its own line.
INSTANTIATE_TEST_SUITE_P(CommonLines, BatchTest, ::testing::Values(
    BatchCase{"x_after_cr_lf_and_cr", "3\n2 0.0 9.5\r\n2 0.0 9.5\r2 x 9.5\n",
        "Case 1: cos(0.000) = -1.000000000000\nCase 2: cos(0.000) = -1.000000000000\n",
        at("4: case 3: x: \"x\" is not a number\n"), 1},
    BatchCase{"x_after_lf_cr", "3\n2 0.0 9.5\n\r2 0.0 9.5\r\n\n2 x 9.5\n",
        "Case 1: cos(0.000) = -1.000000000000\nCase 2: cos(0.000) = -1.000000000000\n",
        at("6: case 3: x: \"x\" is not a number\n"), 1},
    BatchCase{"type_of_the_common_shape", "2\n2 0.0 9.5\r\n9 0.0 9.5\n",
        "Case 1: cos(0.000) = -1.000000000000\n", at("3: case 2: type: 9 is not 1 or 2\n"), 1}),
    CaseName());

// The common shape at its bounds and beside them, whole and cut.
INSTANTIATE_TEST_SUITE_P(Common, FieldRule, ::testing::Values("2 -0.422801 5.24e-11", "2 0.5 5.0e-21",
    "2 0.5 5.0e-22", "2 0.5 0.0e-99", "2 0.5 5.24e-1", "2 0.5 5.24E-11", "2 0.5 5.24e+11",
    "2 0.5 0.1234567", "2 0.5 -0.5", "1 9.9999999 3", "1 -0.12345678 3", "1 -0.000000 07"));

#ifdef __GLIBC__
// The fields' short ways hold only in the state that they are proven
// for.  A batch that a program runs under upward rounding reads and
// prints as the C library does in that mode: -12345.3 reads as the
// double just above it, -12345.29999999999927..., which prints upward
// as -12345.299.  The short way, which divides 123453 by 10 and then
// negates, would give the double just below, printed -12345.300.  Each
// input takes a way of its own: the case's short way, its fields one by
// one where they lie, and the last field read after the end of the
// bytes.
TEST(BatchState, UpwardRoundingIsTheCLibrarys)
{
	for (const char *input : {"1\n2 -12345.3 -1\n", "1\n2 -12345.30000000000 -1\n",
	    "1\n002 -12345.3 -1\n", "1\n2 -12345.3 -1"}) {
		ASSERT_EQ(0, std::fesetround(FE_UPWARD));
		batch_run got = run_batch_on(input);
		std::fesetround(FE_TONEAREST);
		text_begin_batch();
		ASSERT_TRUE(got.ok);
		EXPECT_EQ("Case 1: cos(-12345.299) = 0.000000000000\n", got.out) << input;
		EXPECT_EQ("", got.err);
	}
}
#endif

}  // namespace
