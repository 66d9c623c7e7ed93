// The ready line formats: what line_format_of takes, put at every room
// size against the C runtime, and what it refuses.
#include "text_test.h"

namespace {

// The formats that line_format_of takes, with literal text before,
// between and after their conversions, at every room size, against the
// C runtime's text of the same format.
TEST(LineFormat, Takes)
{
	struct Row {
		const char *fmt;
		std::vector<int> prec;	// -1: %d
	};
	const Row rows[] = {
	    {"%lf", {6}},
	    {"%f", {6}},
	    {"%.0f", {0}},
	    {"%.17lf", {17}},
	    {"%.00003lf", {3}},
	    {"%.017f", {17}},
	    {"[%.12f]", {12}},
	    {"%d: %.3lf %.3lf", {-1, 3, 3}},
	    {"%d%%%lf%%%lf", {-1, 6, 6}},
	    {"%%d %d %.1f %.2f", {-1, 1, 2}},
	    {"Case %d: cos(%.3lf) = %.12lf\n", {-1, 3, 12}},
	    // The result line's shape with the longest last piece its own
	    // writer takes, 15 bytes, and one byte more, which it leaves.
	    {"%d %.3lf %.12lf|0123456789abc\n", {-1, 3, 12}},
	    {"%d %.3lf %.12lf|0123456789abcd\n", {-1, 3, 12}},
	};
	std::mt19937_64 rng(2);
	Values gen(3);
	for (const Row &r : rows) {
		const line_format lf = line_format_of(r.fmt);
		ASSERT_NE(0, lf.sig) << r.fmt;
		ASSERT_EQ(static_cast<int>(r.prec.size()), lf.nconv) << r.fmt;
		for (std::size_t j = 0; j < r.prec.size(); j++)
			EXPECT_EQ(r.prec[j], lf.prec[j]) << r.fmt << ", conversion " << j;
		for (int k = 0; k < 64; k++) {
			int i = gen.any_int();
			double x = gen.any(), y = gen.any();
			if (r.prec.size() == 1) {
				ASSERT_TRUE(cut_at_sizes(runtime_text(r.fmt, x), [&](char *b, std::size_t n) {
					return put_line(b, n, lf, x);
				}, 0, rng)) << r.fmt << ' ' << described(x);
			} else if (r.prec.size() == 3) {
				auto put = [&](char *b, std::size_t n) { return put_line(b, n, lf, i, x, y); };
				std::string want = runtime_text(r.fmt, i, x, y);
				ASSERT_TRUE(cut_at_sizes(want, put, 0, rng))
				    << r.fmt << ' ' << i << ' ' << described(x) << ' ' << described(y);
				// And in the output's full room, where a result line is
				// its own writer's.
				ASSERT_TRUE(cut_as_snprintf(want, text_line_max, put))
				    << r.fmt << ' ' << i << ' ' << described(x) << ' ' << described(y);
			}
		}
	}
}

// A format with anything else is refused, and so is every line put
// with it: -1, with nothing written.
TEST(LineFormat, Refuses)
{
	std::string long_text(line_text_max + 1, 'a');
	std::string longest(line_text_max, 'a'), past = longest + "%db", past_pct = longest + "%%";
	const char *rows[] = {"%", "abc%", "%5d", "%-d", "%+f", "% f", "%#f", "%05.1f", "%e", "%g",
	    "%a", "%F", "%x", "%u", "%i", "%s", "%c", "%ld", "%lld", "%hd", "%Lf", "%.f", "%.lf",
	    "%.18f", "%.99lf", "%.000000000000000000018f", "%l", "%llf", "%.3", "%.3l", "%1$d",
	    "%*d", "%.*f", "%d %d %d %d", "%lf%lf%lf%lf", long_text.c_str(), past.c_str(),
	    past_pct.c_str()};
	number_text t;
	number_text_of(t, 0.5, 6);
	for (const char *fmt : rows) {
		const line_format lf = line_format_of(fmt);
		EXPECT_EQ(0, lf.sig) << fmt;
		char buf[8] = "abcdefg";
		EXPECT_EQ(-1, put_line(buf, sizeof buf, lf)) << fmt;
		EXPECT_EQ(-1, put_line(buf, sizeof buf, lf, 0.5)) << fmt;
		EXPECT_EQ(-1, put_line(buf, sizeof buf, lf, 1, 0.5, 0.5)) << fmt;
		EXPECT_EQ(-1, put_line(buf, sizeof buf, lf, t)) << fmt;
		EXPECT_STREQ("abcdefg", buf) << fmt;
	}
	// The most literal text it takes, a "%%" one byte of it.
	std::string shorter(line_text_max - 1, 'a');
	for (const auto &[fmt, want] : {std::pair{longest, longest}, {shorter + "%%", shorter + "%"}}) {
		const line_format lf = line_format_of(fmt.c_str());
		ASSERT_NE(0, lf.sig) << fmt;
		char buf[text_line_max];
		EXPECT_EQ(line_text_max, put_line(buf, sizeof buf, lf)) << fmt;
		EXPECT_EQ(want, buf) << fmt;
	}
}

}  // namespace
