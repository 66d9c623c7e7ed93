// The case file as tokens: what is white space, a Ctrl-Z, the ends of
// the reader's blocks, the NULs after the bytes of each read, which the
// scans of the fields' short ways stop at, and reads that fail or that a
// stop breaks off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "batch_harness.h"
#include "batch_table.h"
#include "case_reader.h"
#include "diag.h"
#include "support.h"

namespace {

// White space is what %d and strtod pass over in the C locale: HT, LF,
// VT, FF, CR and space; only LF and CR end a line.
INSTANTIATE_TEST_SUITE_P(Space, BatchTest, ::testing::Values(
    BatchCase{"form_feed_between_fields", "1\n1\f0 0", case1, "", 0},
    BatchCase{"vertical_tab_between_fields", "1\n1\v0 0", case1, "", 0},
    BatchCase{"form_feed_after_short_fields", "1\f1\f0.5\f0\f", "Case 1: cos(0.500) = 0.875000000000\n", "",
        0},
    BatchCase{"vertical_tab_after_short_fields", "1\v1\v0.5\v0\v", "Case 1: cos(0.500) = 0.875000000000\n",
        "", 0},
    BatchCase{"form_feed_and_vertical_tab_before_the_count", "\f\v\t1\n1 0 0\n", case1, "", 0},
    BatchCase{"form_feed_after_long_fields", "1\n001\f0.000000000000000\f0.0000000000000000\f", case1, "", 0},
    BatchCase{"form_feed_and_vertical_tab_are_no_line_ends", "1\n1\f\v\f\vzero 0\n", "",
        at("2: case 1: x: \"zero\" is not a number\n"), 1}),
    CaseName());

// The reader's block after each read: the bytes read, buf[0..end), and
// then block_pad NULs.  The file's first block is full and its bytes are
// no NULs, so that a read after it that did not put the NULs back would
// leave that block's bytes there.
struct PadCase {
	const char *name;
	std::string data;
};

void
PrintTo(const PadCase &c, std::ostream *os)
{
	*os << c.name;
}

class ReaderPad : public ::testing::TestWithParam<PadCase> {};

// The tokens of s, split at spaces.
std::vector<std::string>
split(const std::string &s)
{
	std::vector<std::string> v;
	std::size_t i = 0, j;
	while ((i = s.find_first_not_of(' ', i)) != std::string::npos) {
		j = s.find(' ', i);
		v.push_back(s.substr(i, j == std::string::npos ? j : j - i));
		i = j;
	}
	return v;
}

TEST_P(ReaderPad, NulsAfterEveryRead)
{
	static case_reader r;
	const std::string &data = GetParam().data;
	std::FILE *in = scratch_file();
	ASSERT_NE(nullptr, in);
	ASSERT_EQ(data.size(), std::fwrite(data.data(), 1, data.size(), in));
	ASSERT_EQ(0, std::fflush(in));
	std::rewind(in);
	ASSERT_EQ(read_ok, reader_start(r, in, nullptr));
	std::vector<std::string> got;
	read_result res;
	while ((res = read_token(r)) == read_ok) {
		got.emplace_back(r.tok, r.len);
		for (std::size_t i = 0; i < std::size_t{block_pad}; i++)
			ASSERT_EQ('\0', r.buf[r.end + i]) << "at end + " << i << " after token " << got.size();
	}
	std::fclose(in);
	EXPECT_EQ(read_end, res);
	EXPECT_EQ(split(data), got);
}

// 8192 tokens of 8 bytes with their space fill the first block.  After
// it: a second read longer than block_pad that ends on a number; the same
// after a token that the first block's end cuts.
const std::string full_block = [] {
	std::string s;
	while (s.size() < block_size)
		s += "1234567 ";
	return s;
}();

INSTANTIATE_TEST_SUITE_P(Reads, ReaderPad, ::testing::Values(
    PadCase{"second_read_after_a_full_block", full_block + "9876543210 1.5"},
    PadCase{"second_read_after_a_cut_token", full_block.substr(0, block_size - 1) + "8 9876543210 1.5"},
    PadCase{"second_read_of_a_whole_block", full_block + full_block + "12.5 13.75"}),
    CaseName());

// The same through the batch: a first block that is full, and a second
// read of 10 bytes ending on the parameter "0.5", where the first
// block's bytes 10 to 17 are the digits "00500" and a space, which would
// make it 0.500500.
TEST(ReaderPadBatch, LastNumberAfterAFullBlock)
{
	std::string input = padded_to("2\n1 0.000000500 0", block_size, "   2 0 0.5");
	ASSERT_EQ("00500 0 ", input.substr(10, 8));
	batch_run got = run_batch_on(input, trace_to::capture);
	ASSERT_TRUE(got.ok);
	EXPECT_EQ("Case 1: cos(0.000) = 1.000000000000\nCase 2: cos(0.000) = 1.000000000000\n", got.out);
	EXPECT_EQ("-------------\nDetla: 0.500000\nCosN: 0.000000\nCosNMinus1: 0.000000\n"
	    "CosN: 1.000000\nCosNMinus1: 0.000000\n", got.trace);
	EXPECT_EQ("", got.err);
	EXPECT_EQ(0, got.status);
}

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

// A stop asked for before the count is read ends the batch at the start,
// before it runs, on each of the reader's ways past a byte-order mark:
// no result file made, no line and no message; the caller reports it.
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
	EXPECT_FALSE(got.results_made);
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

}  // namespace
