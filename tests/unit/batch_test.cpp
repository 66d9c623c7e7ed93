// The case batch on case files held in memory: what is read, what is
// refused and how the message names it, a trace that fails, and a trace
// that follows a result file that fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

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

// The trace, on a pipe here, buffers 64 KiB: it takes a search while it
// holds less than 63488 bytes, 64 KiB less an iteration's room, and the
// result file's 512 KiB never fill in 4000 cases.  By turns the trace
// fills when the search of case 1897 comes (948 searches, 63516 bytes),
// and the result file writes first, releasing the trace up to its last
// line: cases 1 to 1896, 72837 bytes; then again at case 3793, to case
// 3792 and byte 146781; the last write takes the rest.  With all
// searches, 169 bytes two cases, the trace fills when case 753 comes
// (63544 bytes), and the first write is the 752 lines in 28468 bytes.
INSTANTIATE_TEST_SUITE_P(Limits, TraceAfterResults, ::testing::Values(
    CapCase{"inside_the_first_line", false, 20, 0, 0},
    CapCase{"after_a_search", false, 9999, 265, 133},
    CapCase{"after_a_type_1_case", false, 10000, 266, 133},
    CapCase{"in_the_second_write", false, 100000, 2592, 1296},
    CapCase{"in_the_last_write", false, 152000, 3925, 1963},
    CapCase{"all_searches_inside_the_first_line", true, 20, 0, 0},
    CapCase{"all_searches_after_a_few", true, 9999, 265, 265},
    CapCase{"all_searches_a_byte_short_of_the_first_write", true, 28467, 751, 751}),
    CaseName());
#endif

}  // namespace
