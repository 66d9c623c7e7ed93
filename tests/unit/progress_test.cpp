// The progress line of a long batch: its text, when it is due, and its
// erasure before a message.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "diag.h"
#include "platform.h"
#include "support.h"

namespace {

struct ProgressCase {
	const char *name;
	std::int32_t count, done;
	const char *line;
};

void
PrintTo(const ProgressCase &c, std::ostream *os)
{
	*os << c.name;
}

// A progress shown on a scratch file.
struct Shown {
	progress p{};
	diag d;
	std::FILE *f = std::tmpfile();

	Shown()
	{
		d.err = f;
		d.prog = &p;
	}
	~Shown()
	{
		if (f != nullptr)
			std::fclose(f);
	}
	std::string text()
	{
		std::string s;
		std::fflush(f);
		std::rewind(f);
		for (int c; (c = std::getc(f)) != EOF;)
			s += static_cast<char>(c);
		return s;
	}
};

class Progress : public ::testing::TestWithParam<ProgressCase> {};

// An update that is due shows the line in place; the next message first
// covers it with as many spaces.
TEST_P(Progress, ShownThenErasedBeforeAMessage)
{
	const ProgressCase &c = GetParam();
	Shown s;
	ASSERT_NE(nullptr, s.f);
	std::int64_t before = clock_ms();
	progress_start(s.d, c.count);
	EXPECT_LE(before + 1000, s.p.next);
	EXPECT_GE(clock_ms() + 1000, s.p.next);
	s.p.next = INT64_MIN;
	before = clock_ms();
	progress_show(s.d, c.done);
	EXPECT_LE(before + 250, s.p.next);
	std::string line = std::string("\r") + c.line;
	EXPECT_EQ(line, s.text());
	warnmsg(s.d, "a message");
	EXPECT_EQ(line + "\r" + std::string(line.size() - 1, ' ') + "\rcos_series: a message\n",
	    s.text());
	EXPECT_EQ(0, s.p.shown);
}

INSTANTIATE_TEST_SUITE_P(Lines, Progress, ::testing::Values(
    ProgressCase{"one_of_eight", 8, 1, "cos_series: case 1 of 8 (12%)"},
    ProgressCase{"all_of_eight", 8, 8, "cos_series: case 8 of 8 (100%)"},
    ProgressCase{"a_long_batch", 10000000, 1234567, "cos_series: case 1234567 of 10000000 (12%)"},
    ProgressCase{"int32_max_less_one", 2147483647, 2147483646,
        "cos_series: case 2147483646 of 2147483647 (99%)"},
    ProgressCase{"int32_max", 2147483647, 2147483647, "cos_series: case 2147483647 of 2147483647 (100%)"}),
    CaseName());

// An update that is not due, or with no progress asked for, writes
// nothing; nor does an erasure with nothing shown.
TEST(Progress, NothingWhenNotDue)
{
	Shown s;
	ASSERT_NE(nullptr, s.f);
	s.d.prog = nullptr;
	progress_start(s.d, 8);
	progress_show(s.d, 1);
	progress_erase(s.d);
	s.d.prog = &s.p;
	progress_start(s.d, 8);
	s.p.next = INT64_MAX;
	progress_show(s.d, 1);
	progress_erase(s.d);
	EXPECT_EQ("", s.text());
}

// A shorter line after a longer one is padded with spaces to the longer
// one's width: 34 bytes against 30.
TEST(Progress, ShorterLineCoversTheLonger)
{
	Shown s;
	ASSERT_NE(nullptr, s.f);
	progress_start(s.d, 100);
	s.p.next = INT64_MIN;
	progress_show(s.d, 100);
	s.p.next = INT64_MIN;
	progress_show(s.d, 5);
	EXPECT_EQ("\rcos_series: case 100 of 100 (100%)\rcos_series: case 5 of 100 (5%)    ",
	    s.text());
	EXPECT_EQ(34, s.p.shown);
}

}  // namespace
