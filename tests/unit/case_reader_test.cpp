// The case file as tokens: what is white space, and the NULs after the
// bytes of each read, which the scans of the fields' short ways stop at.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch_harness.h"
#include "batch_table.h"
#include "case_reader.h"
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

}  // namespace
