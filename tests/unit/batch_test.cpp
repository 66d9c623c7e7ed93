// The case batch on case files held in memory: what is read, what is
// refused and how the message names it, and a trace that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "batch.h"
#include "batch_harness.h"
#include "batch_table.h"
#include "support.h"

namespace {

using namespace std::string_literals;

TEST_P(BatchTest, LinesMessagesAndStatus)
{
	const BatchCase &c = GetParam();
	batch_run got = run_batch_on(c.input);
	ASSERT_TRUE(got.ok);
	EXPECT_EQ(c.out, got.out);
	EXPECT_EQ(c.err, got.err);
	EXPECT_EQ(c.status, got.status);
}

const std::string digits4096 = "0." + std::string(4094, '0');

// The hint for a case file saved as UTF-16.
const std::string utf16 = at("1: case count: the file looks like UTF-16; save it as ASCII or UTF-8\n");

INSTANTIATE_TEST_SUITE_P(Tokens, BatchTest, ::testing::Values(
    // Count and type: decimal integers in the 32-bit range.
    BatchCase{"count_plus_sign_and_zeros", "+0000000000000000000001 1 0 0", case1, "", 0},
    BatchCase{"count_float", "3.0\n1 0 0\n", "", at("1: case count: \"3.0\" is not an integer\n"), 1},
    BatchCase{"count_hex", "0x10\n", "", at("1: case count: \"0x10\" is not an integer\n"), 1},
    BatchCase{"count_wraps_to_one", "4294967297\n1 0 0\n", "",
        at("1: case count: \"4294967297\" is out of range\n"), 1},
    BatchCase{"count_int_max_plus_one", "2147483648", "",
        at("1: case count: \"2147483648\" is out of range\n"), 1},
    BatchCase{"count_int_min", "-2147483648", "", at("1: case count: -2147483648 is negative\n"), 1},
    BatchCase{"count_minus_one", "-1\n1 0 0\n", "", at("1: case count: -1 is negative\n"), 1},
    BatchCase{"count_int_min_minus_one", "-2147483649", "",
        at("1: case count: \"-2147483649\" is out of range\n"), 1},
    BatchCase{"count_int_min_then_a_digit", "-21474836489", "",
        at("1: case count: \"-21474836489\" is out of range\n"), 1},
    BatchCase{"count_int_max_then_a_digit", "21474836470", "",
        at("1: case count: \"21474836470\" is out of range\n"), 1},
    BatchCase{"count_twenty_digits", "99999999999999999999", "",
        at("1: case count: \"99999999999999999999\" is out of range\n"), 1},
    BatchCase{"count_sign_alone", "-", "", at("1: case count: \"-\" is not an integer\n"), 1},
    BatchCase{"type_float", "1\n1.0 0 0\n", "", at("2: case 1: type: \"1.0\" is not an integer\n"), 1},
    BatchCase{"type_fraction", "1\n1.5 0 0\n", "", at("2: case 1: type: \"1.5\" is not an integer\n"), 1},
    BatchCase{"type_exponent", "1\n2e0 0 0\n", "", at("2: case 1: type: \"2e0\" is not an integer\n"), 1},
    BatchCase{"type_glued", "1\n1-1 0 0\n", "", at("2: case 1: type: \"1-1\" is not an integer\n"), 1},
    BatchCase{"type_leading_zeros", "1\n001 0 7\n", "Case 1: cos(0.000) = 1.000000000000\n", "", 0},
    BatchCase{"type_minus_zero", "1\n-0 0 0\n", "", at("2: case 1: type: 0 is not 1 or 2\n"), 1},
    BatchCase{"type_out_of_range", "2\n1 0 0\n4294967297 0 0\n", case1,
        at("3: case 2: type: \"4294967297\" is out of range\n"), 1},
    // x and the parameter: whatever strtod converts in full.
    BatchCase{"x_decimal_comma", "1\n1 0,5 0\n", "", at("2: case 1: x: \"0,5\" is not a number\n"), 1},
    BatchCase{"x_exponent_without_digits", "1\n1 1e 0\n", "", at("2: case 1: x: \"1e\" is not a number\n"), 1},
    BatchCase{"x_exponent_sign_only", "1\n1 1e+ 0\n", "", at("2: case 1: x: \"1e+\" is not a number\n"), 1},
    BatchCase{"x_point_alone", "1\n1 . 0\n", "", at("2: case 1: x: \".\" is not a number\n"), 1},
    BatchCase{"x_underflows_to_zero", "1\n1 1e-400 0\n", case1, "", 0},
    BatchCase{"parameter_with_suffix", "1\n1 0 2x\n", "",
        at("2: case 1: parameter: \"2x\" is not a number\n"), 1},
    BatchCase{"x_byte_after_number", "1\n1 2\xff 0\n", "", at("2: case 1: x: \"2\\xff\" is not a number\n"),
        1},
    // Lines: where the token starts; at the end of the file, the last line.
    BatchCase{"line_after_blank_lines", "1\n\n\n\n1 zero 0\n", "",
        at("5: case 1: x: \"zero\" is not a number\n"), 1},
    BatchCase{"line_lone_cr", "1\r1\r0\rq\r", "", at("4: case 1: parameter: \"q\" is not a number\n"), 1},
    BatchCase{"line_crlf_then_cr", "1\r\n\r1 zero 0", "", at("3: case 1: x: \"zero\" is not a number\n"), 1},
    BatchCase{"eof_after_lone_cr", "2\r1 0 0\r1 1\r", case1,
        at("3: case 2: parameter: unexpected end of file\n"), 1},
    BatchCase{"line_crlf", "1\r\n1\r\n0\r\nq\r\n", "", at("4: case 1: parameter: \"q\" is not a number\n"),
        1},
    BatchCase{"line_cr_then_crlf", "1\r\r\n1 zero 0", "", at("3: case 1: x: \"zero\" is not a number\n"), 1},
    BatchCase{"eof_without_line_end", "2\n1 0 0\n1 1", case1, at("3: case 2: parameter: unexpected end of file\n"),
        1},
    BatchCase{"eof_after_empty_lines", "2\n1 0 0\n1 1\n\n\n", case1,
        at("5: case 2: parameter: unexpected end of file\n"), 1},
    BatchCase{"eof_in_empty_file", "", "", at("1: case count: unexpected end of file\n"), 1},
    BatchCase{"eof_after_one_line_end", "\n", "", at("1: case count: unexpected end of file\n"), 1},
    // Quoting: escapes, and the cut after 40 bytes.
    BatchCase{"quote_escapes", "1\n\x1b[2J\"\\\x7f 0 0\n", "",
        at("2: case 1: type: \"\\x1b[2J\\\"\\\\\\x7f\" is not an integer\n"), 1},
    BatchCase{"quote_nul", "1\n1 0\0 0\n"s, "", at("2: case 1: x: \"0\\x00\" is not a number\n"), 1},
    BatchCase{"quote_forty_bytes", "1\n1 " + std::string(40, 'a') + " 0", "",
        at("2: case 1: x: \"" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" "\" is not a number\n"), 1},
    BatchCase{"quote_cut_after_forty", "1\n1 " + std::string(41, 'a') + " 0", "",
        at("2: case 1: x: \"" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" "\"... is not a number\n"), 1},
    // The length limit.
    BatchCase{"token_of_4096_bytes", "1\n1 " + digits4096 + " 0\n", case1, "", 0},
    BatchCase{"token_of_4097_bytes", "1\n1 " + digits4096 + "0 0\n", "",
        at("2: case 1: x: \"0.00000000000000000000000000000000000000\"... is longer than 4096 bytes\n"), 1},
    // The byte-order mark: skipped at the very start only.
    BatchCase{"bom", "\xef\xbb\xbf" "1\n1 0 0\n", case1, "", 0},
    BatchCase{"bom_alone", "\xef\xbb\xbf", "", at("1: case count: unexpected end of file\n"), 1},
    BatchCase{"bom_after_space", " \xef\xbb\xbf" "1\n1 0 0\n", "",
        at("1: case count: \"\\xef\\xbb\\xbf1\" is not an integer\n"), 1},
    BatchCase{"bom_twice", "\xef\xbb\xbf\xef\xbb\xbf" "1\n1 0 0\n", "",
        at("1: case count: \"\\xef\\xbb\\xbf1\" is not an integer\n"), 1},
    BatchCase{"bom_cut_short", "\xef\xbb" "1\n", "", at("1: case count: \"\\xef\\xbb1\" is not an integer\n"),
        1},
    BatchCase{"bom_first_byte_only", "\xef", "", at("1: case count: \"\\xef\" is not an integer\n"), 1},
    // UTF-16: a mark at the very start, or a NUL beside each byte of the count.
    BatchCase{"utf16_le_mark", "\xff\xfe" "1\0\r\0\n\0" "1\0 \0" "0\0 \0" "0\0\r\0\n\0"s, "", utf16, 1},
    BatchCase{"utf16_be_mark", "\xfe\xff" "\0" "1\0\r\0\n\0" "1\0 \0" "0\0 \0" "0\0\r\0\n"s, "", utf16, 1},
    BatchCase{"utf16_mark_alone", "\xff\xfe", "", utf16, 1},
    BatchCase{"utf16_mark_then_long_token", "\xff\xfe" + std::string(4096, '1'), "", utf16, 1},
    BatchCase{"utf16_le_no_mark", "1\0" "2\0\n\0" "1\0"s, "", utf16, 1},
    BatchCase{"utf16_be_no_mark", "\0" "1\0" "2\0\n\0" "1"s, "", utf16, 1},
    BatchCase{"utf16_be_no_mark_at_end", "\0" "1"s, "", utf16, 1},
    BatchCase{"utf16_mark_after_space", " \xff\xfe" "1\0"s, "",
        at("1: case count: \"\\xff\\xfe1\\x00\" is not an integer\n"), 1},
    BatchCase{"utf16_mark_bytes_alike", "\xff\xff" "1\0"s, "",
        at("1: case count: \"\\xff\\xff1\\x00\" is not an integer\n"), 1},
    BatchCase{"utf16_mark_first_byte_only", "\xfe", "", at("1: case count: \"\\xfe\" is not an integer\n"), 1},
    BatchCase{"nul_alone", "\0 1 1 0 0"s, "", at("1: case count: \"\\x00\" is not an integer\n"), 1},
    BatchCase{"nuls_side_by_side", "\0\0" "1"s, "", at("1: case count: \"\\x00\\x001\" is not an integer\n"), 1},
    BatchCase{"nul_after_two_digits", "12\0"s, "", at("1: case count: \"12\\x00\" is not an integer\n"), 1},
    BatchCase{"nul_beside_a_control_byte", "\x01\0"s, "", at("1: case count: \"\\x01\\x00\" is not an integer\n"),
        1},
    BatchCase{"nul_beside_each_byte_of_the_type", "1\n1\0 0 0"s, "",
        at("2: case 1: type: \"1\\x00\" is not an integer\n"), 1}),
    CaseName());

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

// A Ctrl-Z byte ends the case file on Windows, and every read after it;
// elsewhere it is a byte like any other.  Each row says both.
#ifdef _WIN32
const bool ctrl_z_ends = true;
#else
const bool ctrl_z_ends = false;
#endif

INSTANTIATE_TEST_SUITE_P(CtrlZ, BatchTest, ::testing::Values(
    BatchCase{"ctrl_z_ends_the_file", "3\n1 0 0\n1 1 0\x1a\n1 0 0\n",
        ctrl_z_ends ? "Case 1: cos(0.000) = 1.000000000000\nCase 2: cos(1.000) = 0.500000000000\n" : case1,
        at(ctrl_z_ends ? "3: case 3: type: unexpected end of file\n"
                       : "3: case 2: parameter: \"0\\x1a\" is not a number\n"), 1},
    BatchCase{"ctrl_z_ends_every_read", "2\n1 0 0\n1 1\x1a" "0\n", case1,
        at(ctrl_z_ends ? "3: case 2: parameter: unexpected end of file\n"
                       : "3: case 2: x: \"1\\x1a0\" is not a number\n"), 1},
    BatchCase{"ctrl_z_first", "\x1a" "1\n1 0 0\n", "",
        at(ctrl_z_ends ? "1: case count: unexpected end of file\n"
                       : "1: case count: \"\\x1a1\" is not an integer\n"), 1},
    BatchCase{"ctrl_z_in_the_mark", "\xef\xbb\x1a" "1\n1 0 0\n", "",
        at(ctrl_z_ends ? "1: case count: \"\\xef\\xbb\" is not an integer\n"
                       : "1: case count: \"\\xef\\xbb\\x1a1\" is not an integer\n"), 1}),
    CaseName());

// The reader takes the file in blocks of block_size bytes: a CR LF, a
// token and a token of token_max bytes cut by the end of the first block.
INSTANTIATE_TEST_SUITE_P(Blocks, BatchTest, ::testing::Values(
    BatchCase{"crlf_across_blocks", padded_to("1\n", block_size - 1, "\r\n1 zero 0"), "",
        at("3: case 1: x: \"zero\" is not a number\n"), 1},
    BatchCase{"token_across_blocks", padded_to("1\n1 ", block_size - 2, "zero 0"), "",
        at("2: case 1: x: \"zero\" is not a number\n"), 1},
    BatchCase{"number_across_blocks", padded_to("1\n1 ", block_size - 3, "0.0000 0\n"), case1, "", 0},
    BatchCase{"longest_token_across_blocks", padded_to("1\n1 ", block_size - 100, digits4096 + " 0"),
        case1, "", 0},
    BatchCase{"too_long_token_across_blocks", padded_to("1\n1 ", block_size - 100, digits4096 + "0 0"), "",
        at("2: case 1: x: \"0.00000000000000000000000000000000000000\"... is longer than 4096 bytes\n"), 1},
    BatchCase{"token_ends_the_first_block", padded_to("1\n1 ", block_size - 4, "zero\n0"), "",
        at("2: case 1: x: \"zero\" is not a number\n"), 1},
    // Digits that the end of the block cuts from a byte that spoils them.
    BatchCase{"integer_spoilt_across_blocks", padded_to("1\n", block_size - 1, "1x 0 0\n"), "",
        at("2: case 1: type: \"1x\" is not an integer\n"), 1},
    BatchCase{"real_spoilt_across_blocks", padded_to("1\n1 ", block_size - 3, "1.5z 0\n"), "",
        at("2: case 1: x: \"1.5z\" is not a number\n"), 1}),
    CaseName());

// The end of the first block at each byte of a case's line, of its line
// end and of the next line, for each kind of line end.  The line
// "001 -01.50 +0" is type 1, x -1.5 and 0 more terms: 1 - 1.5^2 / 2 is
// -0.125, exactly.  The next line, 3 (4 after two line ends), holds a
// field that is not a number.
std::vector<BatchCase>
cut_rows()
{
	static const struct {
		const char *name, *end, *line;
	} ends[] = {
		{"crlf", "\r\n", "3"}, {"cr", "\r", "3"}, {"lf", "\n", "3"},
		{"lf_cr", "\n\r", "4"}, {"cr_crlf", "\r\r\n", "4"}, {"crlf_lf", "\r\n\n", "4"},
	};
	/* The same case, its fields as the fast paths and as the slow one read them. */
	static const struct {
		const char *name, *line;
	} cases[] = {{"", "001 -01.50 +0"}, {"short_", "1 -1.5 0"}};
	static std::deque<std::string> names, errs;
	std::vector<BatchCase> rows;

	for (const auto &c : cases)
		for (const auto &e : ends) {
			std::string tail = c.line + std::string(e.end) + "1 zero 0";
			errs.push_back(at(e.line) + ": case 2: x: \"zero\" is not a number\n");
			for (std::size_t k = 0; k <= tail.size(); k++) {
				names.push_back(std::string(c.name) + e.name + "_cut_after_" + std::to_string(k));
				rows.push_back(BatchCase{names.back().c_str(), padded_to("2\n", block_size - k, tail),
				    "Case 1: cos(-1.500) = -0.125000000000\n", errs.back(), 1});
			}
		}
	return rows;
}

INSTANTIATE_TEST_SUITE_P(BlockCuts, BatchTest, ::testing::ValuesIn(cut_rows()), CaseName());

// A trace that cannot be written stops, with its cause kept; every case
// still gets its line.
TEST(BatchTrace, FailingTraceStopsButTheBatchGoesOn)
{
	batch_run got = run_batch_on("3\n2 0 0.5\n2 0 0\n1 1 0\n", trace_to::failing);
	ASSERT_TRUE(got.ok);
	EXPECT_EQ("Case 1: cos(0.000) = 1.000000000000\nCase 2: cos(0.000) = 1.000000000000\n"
	    "Case 3: cos(1.000) = 0.500000000000\n", got.out);
	EXPECT_EQ("cos_series: standard output: Bad file descriptor\n", got.err);
	EXPECT_EQ(status_io_error, got.status);
	EXPECT_EQ(EBADF, got.trace_errnum);
	EXPECT_EQ(3, got.cases_done);
}

// A stop asked for before the count is read ends the batch at the start,
// before it runs, on each of the reader's ways past a byte-order mark:
// no line and no message; the caller reports it.
struct StopCase {
	const char *name;
	std::string input;
};

void
PrintTo(const StopCase &c, std::ostream *os)
{
	*os << c.name;
}

class BatchStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(BatchStopTest, StopsBeforeTheNextRead)
{
	static volatile std::sig_atomic_t stop;
	stop = SIGINT;
	batch_run got = run_batch_on(GetParam().input, trace_to::none, &stop);
	ASSERT_TRUE(got.ok);
	EXPECT_TRUE(got.stopped_at_start);
	EXPECT_EQ("", got.out);
	EXPECT_EQ("", got.err);
	EXPECT_EQ(status_ok, got.status);
	EXPECT_EQ(0, got.cases_done);
}

INSTANTIATE_TEST_SUITE_P(Start, BatchStopTest, ::testing::Values(
    StopCase{"plain", "1\n1 0 0\n"},
    StopCase{"bom", "\xef\xbb\xbf" "1\n1 0 0\n"},
    StopCase{"bom_cut_short", "\xef\xbb" "1\n1 0 0\n"},
    StopCase{"bom_cut_at_the_end", "\xef\xbb"},
    StopCase{"empty", ""}),
    CaseName());

#ifdef __GLIBC__
// A case file that gives its bytes up to a point and then fails: a read
// error, or the read that a stop broke off or whose writer it ended.
struct FailingFile {
	std::string data;
	std::size_t at = 0, fail_at;
	int errnum;			// 0: the end of the file
	volatile std::sig_atomic_t *stop;	// set when it fails
	bool once;			// then the rest of the bytes follow
};

ssize_t
failing_read(void *cookie, char *buf, std::size_t n)
{
	auto *f = static_cast<FailingFile *>(cookie);
	if (f->at == f->fail_at && f->fail_at != f->data.size() + 1) {
		if (f->stop != nullptr)
			*f->stop = SIGINT;
		if (f->once)
			f->fail_at = f->data.size() + 1;
		if (f->errnum == 0)
			return 0;
		errno = f->errnum;
		return -1;
	}
	std::size_t end = f->at < f->fail_at ? f->fail_at : f->data.size();
	n = std::min(n, std::min(end, f->data.size()) - f->at);
	std::memcpy(buf, f->data.data() + f->at, n);
	f->at += n;
	return static_cast<ssize_t>(n);
}

batch_run
run_failing(FailingFile &f)
{
	cookie_io_functions_t io{failing_read, nullptr, nullptr, nullptr};
	std::FILE *in = fopencookie(&f, "r", io);
	EXPECT_NE(nullptr, in);
	return run_batch_from(in, trace_to::none, f.stop);
}

const char three_cases[] = "3\n1 0 0\n1 1 0\n1 0 0\n";

// A read error after the count: the lines before it stay, and the error
// is the message.
TEST(BatchRead, ErrorAfterTheCount)
{
	FailingFile f{three_cases, 0, 8, EIO, nullptr, false};
	batch_run got = run_failing(f);
	ASSERT_TRUE(got.ok);
	EXPECT_EQ("Case 1: cos(0.000) = 1.000000000000\n", got.out);
	EXPECT_EQ("cos_series: cos_input.dat: Input/output error\n", got.err);
	EXPECT_EQ(status_io_error, got.status);
}

// A read that a signal broke off is tried again when no stop is asked for.
TEST(BatchRead, InterruptedReadIsTriedAgain)
{
	FailingFile f{three_cases, 0, 10, EINTR, nullptr, true};
	batch_run got = run_failing(f);
	ASSERT_TRUE(got.ok);
	EXPECT_EQ("Case 1: cos(0.000) = 1.000000000000\nCase 2: cos(1.000) = 0.500000000000\n"
	    "Case 3: cos(0.000) = 1.000000000000\n", got.out);
	EXPECT_EQ("", got.err);
	EXPECT_EQ(status_ok, got.status);
}

// A byte-order mark that comes in pieces, a read that a signal broke off
// between them: still skipped, and a mark cut short still is not.
TEST(BatchRead, MarkInPieces)
{
	for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
		FailingFile f{"\xef\xbb\xbf" "1\n1 0 0\n", 0, cut, EINTR, nullptr, true};
		batch_run got = run_failing(f);
		ASSERT_TRUE(got.ok);
		EXPECT_EQ(case1, got.out) << "cut at " << cut;
		EXPECT_EQ("", got.err) << "cut at " << cut;
		EXPECT_EQ(status_ok, got.status);
	}
	for (std::size_t cut : {std::size_t{1}, std::size_t{2}}) {
		FailingFile f{"\xef\xbb" "1\n1 0 0\n", 0, cut, EINTR, nullptr, true};
		batch_run got = run_failing(f);
		ASSERT_TRUE(got.ok);
		EXPECT_EQ("", got.out);
		EXPECT_EQ(at("1: case count: \"\\xef\\xbb1\" is not an integer\n"), got.err) << "cut at " << cut;
		EXPECT_EQ(status_bad_input, got.status);
	}
}

// A stop that ends a read, by breaking it off or by an end of file (its
// writer gone), mid-token or between tokens, is the only outcome: no
// message, and the lines of the cases before.
TEST(BatchStop, StopThatEndsAReadIsNotAFault)
{
	for (int errnum : {0, EINTR})
		for (std::size_t at : {std::size_t{8}, std::size_t{12}, std::size_t{13}}) {
			static volatile std::sig_atomic_t stop;
			stop = 0;
			FailingFile f{three_cases, 0, at, errnum, &stop, false};
			batch_run got = run_failing(f);
			ASSERT_TRUE(got.ok);
			EXPECT_EQ("Case 1: cos(0.000) = 1.000000000000\n", got.out) << errnum << " at " << at;
			EXPECT_EQ("", got.err) << errnum << " at " << at;
			EXPECT_EQ(status_ok, got.status);
			EXPECT_EQ(1, got.cases_done);
		}
}
#endif

#ifndef _WIN32
struct CapCase {
	const char *name;
	bool all_searches;	// even cases "2 0 0.5", not "1 0 0"
	rlim_t limit;		// bytes the result file may hold
	int kept;		// the last case whose line fits whole
	int searches;		// the searches up to it
};

void
PrintTo(const CapCase &c, std::ostream *os)
{
	*os << c.name;
}

class TraceAfterResults : public ::testing::TestWithParam<CapCase> {};

// The searches that a trace begins.
std::size_t
trace_searches(const std::string &trace)
{
	std::size_t n = 0;
	for (std::size_t at = 0; (at = trace.find("-------------\n", at)) != std::string::npos; at++)
		n++;
	return n;
}

// 4000 cases, "2 0 -1" when odd and "1 0 0" or "2 0 0.5" when even, into
// a result file that fails past limit bytes.  Every line reads "Case i:
// cos(0.000) = 0.000000000000", with 1 for the even cases: 36 bytes for
// cases 1 to 9, 37 to 99, 38 to 999 and 39 from 1000, so case 999 + m
// ends at byte 37854 + 39m.  "2 0 -1" traces 4 lines, 67 bytes; "2 0
// 0.5" 6 lines, 102 bytes.  The trace holds the searches of the cases
// whose lines are in the file, and no more.
TEST_P(TraceAfterResults, HoldsTheCasesInTheFile)
{
	const CapCase &c = GetParam();
	const char odd[] = "-------------\nDetla: -1.000000\nCosN: 0.000000\nCosNMinus1: 0.000000\n";
	const char even[] = "-------------\nDetla: 0.500000\nCosN: 0.000000\nCosNMinus1: 0.000000\n"
	    "CosN: 1.000000\nCosNMinus1: 0.000000\n";
	std::string input = "4000\n", want, trace;
	for (int i = 1; i <= 4000; i++)
		input += i % 2 ? "2 0 -1\n" : c.all_searches ? "2 0 0.5\n" : "1 0 0\n";
	for (int i = 1; i <= c.kept; i++) {
		want += "Case " + std::to_string(i) + ": cos(0.000) = " + (i % 2 ? "0" : "1") +
		    ".000000000000\n";
		if (i % 2 || c.all_searches)
			trace += i % 2 ? odd : even;
	}
	batch_run got = run_batch_capped(input, c.limit);
	ASSERT_TRUE(got.ok);
	EXPECT_EQ(want, got.out);
	EXPECT_EQ(static_cast<std::size_t>(c.searches), trace_searches(got.trace));
	EXPECT_TRUE(trace == got.trace) << "the trace is not the " << c.searches << " whole searches";
	EXPECT_EQ("cos_series: cos_output.dat: File too large (after case " +
	    std::to_string(c.kept) + ")\n", got.err);
	EXPECT_EQ(status_io_error, got.status);
}

// The result file's buffer takes a line while it holds less than 64512
// bytes, and writes, releasing the trace up to its last line, when case
// 1684 comes (64530 bytes) and when case 3339 comes (129075 bytes).  The
// trace's buffer takes a line while it holds less than 130048 bytes: by
// turns it never fills; with all searches it does after case 1539
// (130028 bytes) and the first two lines of case 1540, and the result
// file writes first, the 1539 lines in 58914 bytes.
INSTANTIATE_TEST_SUITE_P(Limits, TraceAfterResults, ::testing::Values(
    CapCase{"inside_the_first_line", false, 20, 0, 0},
    CapCase{"after_a_search", false, 9999, 265, 133},
    CapCase{"after_a_type_1_case", false, 10000, 266, 133},
    CapCase{"in_the_second_write", false, 100000, 2592, 1296},
    CapCase{"in_the_last_write", false, 152000, 3925, 1963},
    CapCase{"all_searches_inside_the_first_line", true, 20, 0, 0},
    CapCase{"all_searches_after_a_few", true, 9999, 265, 265},
    CapCase{"all_searches_in_the_search_that_fills_the_trace", true, 58913, 1538, 1538}),
    CaseName());
#endif

}  // namespace
