// The line buffer of the result file: after a failed write the file holds
// exactly its whole lines, and the last of them is known.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch_harness.h"
#include "output.h"
#include "support.h"

namespace {

// The n bytes of the line s put at out_room, and taken as one record, as
// the program's writers put theirs.
void
out_line(out_file &o, const char *s, int n, std::int32_t tag)
{
	char *p = out_room(o);
	if (n > 0 && n < out_line_max)
		std::memcpy(p, s, static_cast<std::size_t>(n));
	out_commit(o, n, tag);
}

}  // namespace

#ifndef _WIN32
#include <sys/stat.h>

namespace {

struct CutCase {
	const char *name;
	rlim_t limit;		// bytes the file may hold
	int lines_kept;		// of the 36-byte lines
};

void
PrintTo(const CutCase &c, std::ostream *os)
{
	*os << c.name;
}

class CutBack : public ::testing::TestWithParam<CutCase> {};

// Ten lines of 36 bytes, tagged 1 to 10, into a file that takes limit
// bytes: a write that stops inside a line leaves only the lines before.
TEST_P(CutBack, OnlyWholeLinesStay)
{
	const CutCase &c = GetParam();
	static out_file o;
	std::FILE *f = scratch_file();
	ASSERT_NE(nullptr, f);
	out_init(o, fileno(f), true);
	char line[64];
	for (int i = 1; i <= 10; i++) {
		int n = std::snprintf(line, sizeof line, "Case %d: cos(0.000) = 1.00000000000%s\n", i,
		    i < 10 ? "0" : "");
		ASSERT_EQ(36, n);
		out_line(o, line, n, i);
	}
	bool ok;
	{
		size_limit limit(c.limit);
		ok = out_flush(o);
	}
	EXPECT_FALSE(ok);
	EXPECT_EQ(EFBIG, o.errnum);
	EXPECT_TRUE(o.cut_back);
	EXPECT_EQ(c.lines_kept, o.kept_tag);
	EXPECT_EQ(36 * c.lines_kept, o.kept);
	std::string text;
	ASSERT_TRUE(file_text(fileno(f), text));
	EXPECT_EQ(static_cast<std::size_t>(36 * c.lines_kept), text.size());
	EXPECT_TRUE(text.empty() || text.back() == '\n');
	// Nothing more is written once a write has failed.
	out_line(o, line, 36, 11);
	EXPECT_FALSE(out_flush(o));
	struct stat st;
	ASSERT_EQ(0, fstat(fileno(f), &st));
	EXPECT_EQ(36 * c.lines_kept, st.st_size);
	std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(Limits, CutBack, ::testing::Values(
    CutCase{"inside_the_first_line", 20, 0},
    CutCase{"at_a_line_end", 72, 2},
    CutCase{"one_byte_past_a_line_end", 73, 2},
    CutCase{"inside_the_last_line", 359, 9}),
    CaseName());

}  // namespace
#endif

namespace {

// A formatted length that is not a line's: the lines before it are
// written, the stream fails, and nothing after it is taken.
class BadLength : public ::testing::TestWithParam<int> {};

TEST_P(BadLength, FailsTheStreamAfterTheLinesBefore)
{
	static out_file o;
	std::FILE *f = scratch_file();
	ASSERT_NE(nullptr, f);
	out_init(o, fileno(f), true);
	out_line(o, "Case 1\n", 7, 1);
	out_commit(o, GetParam(), 2);
	EXPECT_EQ(EOVERFLOW, o.errnum);
	out_line(o, "Case 3\n", 7, 3);
	EXPECT_FALSE(out_flush(o));
	EXPECT_EQ(1, o.kept_tag);
	std::string text;
	ASSERT_TRUE(file_text(fileno(f), text));
	EXPECT_EQ("Case 1\n", text);
	std::fclose(f);
}

// A formatter's error, no bytes, and a line cut at the room's size or
// longer.
INSTANTIATE_TEST_SUITE_P(Lengths, BadLength,
    ::testing::Values(-1, 0, out_line_max, out_line_max + 1));

}  // namespace

namespace {

// A result file and a trace that follows it, in scratch files.
class Follower : public ::testing::Test {
protected:
	static out_file lead, follow;
	std::FILE *lf = std::tmpfile(), *ff = std::tmpfile();
	std::string lt, ft;

	void
	SetUp() override
	{
		ASSERT_NE(nullptr, lf);
		ASSERT_NE(nullptr, ff);
		out_init(lead, fileno(lf), true);
		out_init(follow, fileno(ff), false);
		out_follow(follow, lead);
	}

	void
	TearDown() override
	{
		if (lf != nullptr)
			std::fclose(lf);
		if (ff != nullptr)
			std::fclose(ff);
	}

	// Both files' text, read back.
	void
	texts()
	{
		ASSERT_TRUE(file_text(fileno(lf), lt));
		ASSERT_TRUE(file_text(fileno(ff), ft));
	}
};

out_file Follower::lead, Follower::follow;

// A stream that follows a leader is written with it, after it, and only
// its lines tagged up to the leader's last whole line; the others wait.
TEST_F(Follower, WritesOnlyTheLinesItsLeaderHolds)
{
	out_line(follow, "trace 1\n", 8, 1);
	out_line(lead, "Case 1\n", 7, 1);
	out_line(follow, "trace 2a\n", 9, 2);
	out_line(follow, "trace 2b\n", 9, 2);
	EXPECT_TRUE(out_flush(follow));
	texts();
	EXPECT_EQ("Case 1\n", lt);
	EXPECT_EQ("trace 1\n", ft);
	EXPECT_EQ(2u, follow.nrecs);
	out_line(lead, "Case 2\n", 7, 2);
	EXPECT_TRUE(out_flush(lead));
	texts();
	EXPECT_EQ("Case 1\nCase 2\n", lt);
	EXPECT_EQ("trace 1\ntrace 2a\ntrace 2b\n", ft);
	EXPECT_EQ(0u, follow.nrecs);
}

// A record of several lines is taken whole: it waits for its leader as
// one, and is written as one, with each line's end the platform's.
TEST_F(Follower, TakesARecordOfSeveralLinesWhole)
{
	char *p = out_room(follow, 3);
	std::memcpy(p, "a\nbb\nccc\n", 9);
	out_commit_text(follow, p + 9, false, 1);
	p = out_room(follow, 2);
	std::memcpy(p, "d\ne\n", 4);
	out_commit_text(follow, p + 4, false, 2);
	EXPECT_EQ(2u, follow.nrecs);
	out_line(lead, "Case 1\n", 7, 1);
	EXPECT_TRUE(out_flush(follow));
	texts();
	EXPECT_EQ("Case 1\n", lt);
	EXPECT_EQ("a\nbb\nccc\n", ft);
	EXPECT_EQ(1u, follow.nrecs);
	out_line(lead, "Case 2\n", 7, 2);
	EXPECT_TRUE(out_flush(lead));
	texts();
	EXPECT_EQ("a\nbb\nccc\nd\ne\n", ft);
}

}  // namespace

namespace {

class LineEnds : public ::testing::TestWithParam<bool> {};

// A stream puts a CR before each '\n' where it is set to, as on Windows,
// on the one-line way and in a record of several lines alike; cleared,
// the line ends stay as given.
TEST_P(LineEnds, AsTheStreamIsSet)
{
	const char *want = GetParam() ? "a\r\nb\r\nc\r\n" : "a\nb\nc\n";
	static out_file o;
	std::FILE *f = scratch_file();
	ASSERT_NE(nullptr, f);
	out_init(o, fileno(f), true);
	EXPECT_EQ(crlf_lines, o.crlf);
	o.crlf = GetParam();
	out_line(o, "a\n", 2, 1);
	char *p = out_room(o, 2);
	std::memcpy(p, "b\nc\n", 4);
	out_commit_text(o, p + 4, false, 2);
	EXPECT_TRUE(out_flush(o));
	std::rewind(f);
	char got[16] = {0};
	EXPECT_EQ(std::strlen(want), std::fread(got, 1, sizeof got - 1, f));
	EXPECT_STREQ(want, got);
	std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(Ends, LineEnds, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "cr_added" : "as_given"; });

}  // namespace

namespace {

// The writes a stream makes, counted by its before_wait.
int writes_seen;

void
count_write(const void *)
{
	writes_seen++;
}

// Lines of n bytes, a number in a field of n - 1 and '\n', put as the
// program puts a result line.
void
number_lines(out_file &o, int from, int count, int n)
{
	char line[128];
	for (int i = from; i < from + count; i++)
		out_line(o, line, std::snprintf(line, sizeof line, "%0*d\n", n - 1, i), i);
}

struct BlockCase {
	const char *name;
	bool blocks;		// out_blocks, or a stream as out_init leaves it
	int bytes;		// each line's, its '\n' included
	int held;		// the lines it holds before its first write
};

void
PrintTo(const BlockCase &c, std::ostream *os)
{
	*os << c.name;
}

class LinesHeld : public ::testing::TestWithParam<BlockCase> {};

// A stream takes a line while it holds fewer records than its table and
// fewer bytes than its buffer less a line's room (1024 bytes).  Plain:
// 512 records and 7168 bytes, so 512 lines of 10 bytes, or 72 of 100 (the
// last taken at 7100 bytes).  Of many lines: 32768 records and 523264
// bytes, 512 KiB less the room, so 32768 lines of 10 bytes, or 5233 of
// 100 (the last taken at 523200).  The next line writes the ones held.
TEST_P(LinesHeld, UntilTheBufferOrItsRecordsAreFull)
{
	const BlockCase &c = GetParam();
	static out_file o;
	std::FILE *f = scratch_file();
	ASSERT_NE(nullptr, f);
	out_init(o, fileno(f), true);
	o.crlf = false;	// the bytes as given, on Windows too
	if (c.blocks)
		out_blocks(o);
	o.before_wait = count_write;
	writes_seen = 0;
	number_lines(o, 1, c.held, c.bytes);
	std::string text;
	ASSERT_TRUE(file_bytes(fileno(f), text));
	EXPECT_EQ(0, writes_seen);
	EXPECT_EQ(0u, text.size());
	number_lines(o, c.held + 1, 1, c.bytes);
	ASSERT_TRUE(file_bytes(fileno(f), text));
	EXPECT_EQ(1, writes_seen);
	EXPECT_EQ(static_cast<std::size_t>(c.held * c.bytes), text.size());
	EXPECT_TRUE(out_flush(o));
	ASSERT_TRUE(file_bytes(fileno(f), text));
	EXPECT_EQ(2, writes_seen);
	EXPECT_EQ(static_cast<std::size_t>((c.held + 1) * c.bytes), text.size());
	char last[128];
	std::snprintf(last, sizeof last, "%0*d\n", c.bytes - 1, c.held + 1);
	EXPECT_EQ(last, text.substr(text.size() - static_cast<std::size_t>(c.bytes)));
	std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(Streams, LinesHeld, ::testing::Values(
    BlockCase{"plain_records_fill", false, 10, 512},
    BlockCase{"plain_bytes_fill", false, 100, 72},
    BlockCase{"blocks_records_fill", true, 10, 32768},
    BlockCase{"blocks_bytes_fill", true, 100, 5233}),
    CaseName());

}  // namespace

#ifndef _WIN32
namespace {

// On a pipe a stream of many lines holds 64 KiB less a line's room,
// 64512 bytes: 646 lines of 100 bytes.  The 647th writes them, 64600
// bytes, in pieces of 8 KiB where it has a before_wait: 7 of 8192 bytes
// and one of 7256, the hook before each; then the flush writes the last.
TEST(PipePieces, OfEightKiBWithTheHookBeforeEach)
{
	static out_file o;
	drained_pipe p;
	ASSERT_TRUE(p.open());
	out_init(o, p.fd[1], false);
	out_blocks(o);
	o.before_wait = count_write;
	writes_seen = 0;
	number_lines(o, 1, 646, 100);
	EXPECT_EQ(0, writes_seen);
	number_lines(o, 647, 1, 100);
	EXPECT_EQ(8, writes_seen);
	EXPECT_TRUE(out_flush(o));
	EXPECT_EQ(9, writes_seen);
	p.finish();
	EXPECT_EQ(64700u, p.text.size());
	EXPECT_EQ(std::string(98, '0') + "1\n", p.text.substr(0, 100));
}

}  // namespace
#endif
