// The names of files in messages: as given, or quoted as a token is,
// whole, when they hold a control byte, so that each message is one
// line and safe on a terminal.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch_harness.h"
#include "diag.h"
#include "support.h"

namespace {

// The messages that say puts on a scratch standard error.
template <typename F>
std::string
said(F say)
{
	diag d;
	d.err = scratch_file();
	EXPECT_NE(nullptr, d.err);
	if (d.err == nullptr)
		return "";
	say(d);
	std::string s;
	std::rewind(d.err);
	for (int c; (c = std::getc(d.err)) != EOF;)
		s += static_cast<char>(c);
	std::fclose(d.err);
	return s;
}

struct NameCase {
	const char *name;
	std::string file;
	std::string shown;
};

void
PrintTo(const NameCase &c, std::ostream *os)
{
	*os << c.name;
}

class MessageName : public ::testing::TestWithParam<NameCase> {};

TEST_P(MessageName, AsGivenOrQuotedWhole)
{
	const NameCase &c = GetParam();
	std::string reason = std::strerror(ENOENT);
	EXPECT_EQ("cos_series: " + c.shown + ": " + reason + "\n",
	    said([&](diag &d) { warn_errno(d, c.file.c_str(), ENOENT); }));
	EXPECT_EQ("cos_series: " + c.shown + ": is the case file\n",
	    said([&](diag &d) { warn_name(d, c.file.c_str(), "%s", "is the case file"); }));
}

// Printable ASCII, a quote and a backslash among it, and UTF-8 are
// written as given; a control byte quotes the whole name, its bytes
// outside printable ASCII as \xHH, a quote and a backslash after a
// backslash, and a long one is not cut.
INSTANTIATE_TEST_SUITE_P(Names, MessageName, ::testing::Values(
    NameCase{"plain", "runs/a.csv", "runs/a.csv"},
    NameCase{"windows_path", "C:\\class\\week 1.dat", "C:\\class\\week 1.dat"},
    NameCase{"quote", "say \"hi\".dat", "say \"hi\".dat"},
    NameCase{"utf8", "\xc3\xa9t\xc3\xa9.dat", "\xc3\xa9t\xc3\xa9.dat"},
    NameCase{"line_feed", "no\ndir/r.csv", "\"no\\x0adir/r.csv\""},
    NameCase{"escape", "\x1b]0;x\x07.csv", "\"\\x1b]0;x\\x07.csv\""},
    NameCase{"delete", "a\x7f", "\"a\\x7f\""},
    NameCase{"tab_and_utf8", "\xc3\xa9\t.dat", "\"\\xc3\\xa9\\x09.dat\""},
    NameCase{"quote_and_backslash", "a\"\\\r", "\"a\\\"\\\\\\x0d\""},
    NameCase{"long", std::string(60, 'n') + "\n", "\"" + std::string(60, 'n') + "\\x0a\""}),
    CaseName());

void
at_line(const diag &d, const char *file, std::uint64_t line, const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vwarn(d, file, line, fmt, ap);
	va_end(ap);
}

// The case file's name before the line of a message about its contents.
TEST(MessageName, BeforeTheLine)
{
	EXPECT_EQ("cos_series: \"c\\x0a.dat\":3: case 2: x: unexpected end of file\n",
	    said([](diag &d) { at_line(d, "c\n.dat", 3, "case %d: x: unexpected end of file", 2); }));
	EXPECT_EQ("cos_series: c.dat:3: case 2: x: unexpected end of file\n",
	    said([](diag &d) { at_line(d, "c.dat", 3, "case %d: x: unexpected end of file", 2); }));
}

}  // namespace
