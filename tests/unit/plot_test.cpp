// The picture of the series' convergence: its structure (a line for
// each run of errors on the scale, a mark for each error of 0, inf or
// NaN, a ring at each case's own result, the legend, the notes, the
// count of cases), and each point at the height of its error on the
// labelled scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "batch_harness.h"
#include "cos_series.h"
#include "plot.h"
#include "sample_batch.h"
#include "support.h"
#include "log_scale.h"
#include "svg.h"

namespace {

using attrs = std::map<std::string, std::string>;

// What write puts through a stream on a scratch file, as its bytes;
// *errnum gets the stream's error.
std::string
written(const std::function<void(out_file &)> &write, int *errnum = nullptr)
{
	static out_file o;
	std::FILE *f = scratch_file();
	EXPECT_NE(nullptr, f);
	if (f == nullptr)
		return "";
	out_init(o, fileno(f), true);
	write(o);
	out_flush(o);
	if (errnum != nullptr)
		*errnum = o.errnum;
	std::rewind(f);
	std::string s;
	char buf[4096];
	for (std::size_t r; (r = std::fread(buf, 1, sizeof buf, f)) > 0;)
		s.append(buf, r);
	std::fclose(f);
	return s;
}

// The picture of the batch b[0..n), of the cases chosen[0..k), as its
// bytes: lines that end in '\n' alone, on every build.
std::string
picture(const case_outcome *b, int n, const std::vector<int32_t> &chosen = {})
{
	static plot p;
	plot_start(p, chosen.data(), static_cast<int>(chosen.size()));
	for (int i = 0; i < n; i++)
		plot_case(p, b[i]);
	std::string s = written([](out_file &o) { EXPECT_EQ(0, plot_write(p, o)); });
	EXPECT_EQ(std::string::npos, s.find('\r'));
	return s;
}

// The document that write makes, as its bytes.
std::string
document(const std::function<void(svg &)> &write, int *errnum = nullptr)
{
	return written([&](out_file &o) {
		svg w;
		svg_start(w, o);
		write(w);
	}, errnum);
}

std::string
sample_picture(const std::vector<int32_t> &chosen = {})
{
	case_outcome b[sample_cases];
	sample_batch(b);
	return picture(b, sample_cases, chosen);
}

// The attributes of the element whose start tag opens at svg[i], and
// the end of that tag at *end.  (std::regex would do, but g++ 12 finds
// its own code maybe uninitialized under the sanitizers.)
attrs
attributes_at(const std::string &svg, std::size_t i, std::size_t *end)
{
	attrs a;
	std::size_t p = svg.find_first_of(" />", i);
	while (p < svg.size() && svg[p] != '>') {
		if (svg[p] == ' ' || svg[p] == '/' || svg[p] == '\n') {
			p++;
			continue;
		}
		std::size_t eq = svg.find('=', p), q = svg.find('"', eq + 2);
		a[svg.substr(p, eq - p)] = svg.substr(eq + 2, q - eq - 2);
		p = q + 1;
	}
	*end = p;
	return a;
}

// The attributes of each element whose class is cls, in document order.
std::vector<attrs>
elements(const std::string &svg, const std::string &cls)
{
	std::vector<attrs> v;
	for (std::size_t i = svg.find('<'), end; i != std::string::npos; i = svg.find('<', i + 1)) {
		if (i + 1 >= svg.size() || svg[i + 1] < 'a' || svg[i + 1] > 'z')
			continue;
		attrs a = attributes_at(svg, i, &end);
		if (a["class"] == cls)
			v.push_back(a);
	}
	return v;
}

// The texts of the elements of class cls, tags inside them dropped.
std::vector<std::string>
texts(const std::string &svg, const std::string &cls)
{
	std::vector<std::string> v;
	for (std::size_t i = svg.find("<text"), end; i != std::string::npos;
	    i = svg.find("<text", i + 1)) {
		if (attributes_at(svg, i, &end)["class"] != cls)
			continue;
		std::string t;
		for (std::size_t j = end + 1, close = svg.find("</text>", j); j < close; j++) {
			if (svg[j] == '<')
				j = svg.find('>', j);
			else
				t += svg[j];
		}
		v.push_back(t);
	}
	return v;
}

int
count_of(const std::string &svg, const std::string &cls, const std::string &case_no = "")
{
	int n = 0;
	for (const attrs &a : elements(svg, cls))
		n += case_no.empty() || a.at("data-case") == case_no;
	return n;
}

// The marks of one case: its <g class="points" data-case="N"> group.
std::string
points_of(const std::string &svg, int case_no)
{
	std::string open = "<g class=\"points\" data-case=\"" + std::to_string(case_no) + "\">";
	std::size_t b = svg.find(open);
	if (b == std::string::npos)
		return "";
	return svg.substr(b, svg.find("</g>", b) - b);
}

// Lines: one run of 16 errors on the scale (2 to 17 terms) for each case
// of x != 0, none for x = 0.  Marks: x = 0 gives errors of exactly 0 up
// to 17 terms and NaN at 18 (0/0); any other x an infinite error at 18
// (x^34 / 0); case 6's NaN result of 1002 terms is marked past the axis.
TEST(Plot, LinesAndMarksOfTheFirstEight)
{
	std::string s = sample_picture();
	EXPECT_EQ(6, count_of(s, "line"));
	for (const char *c : {"1", "2", "3", "6", "7", "9"}) {
		EXPECT_EQ(1, count_of(s, "line", c)) << "case " << c;
		std::vector<attrs> l = elements(s, "line");
		for (const attrs &a : l)
			if (a.at("data-case") == c) {
				EXPECT_EQ(15, std::count(a.at("points").begin(), a.at("points").end(), ' '))
				    << "case " << c;
			}
	}
	// The yellow of case 9, the eighth, over a grey edge; no other.
	EXPECT_EQ(1, count_of(s, "halo"));
	EXPECT_EQ(1, count_of(s, "halo", "9"));
	EXPECT_EQ(0, count_of(s, "line", "4"));
	EXPECT_EQ(0, count_of(s, "line", "8"));
	EXPECT_EQ(32, count_of(s, "mark zero"));
	EXPECT_EQ(6, count_of(s, "mark inf"));
	EXPECT_EQ(3, count_of(s, "mark nan"));
	// 16 on each of six lines, case 7's 0.0 at 0 terms, case 4's -1.0 past the axis.
	EXPECT_EQ(98, count_of(s, "point"));
	std::string p8 = points_of(s, 8);
	EXPECT_EQ(16, count_of(p8, "mark zero"));
	EXPECT_EQ(1, count_of(p8, "mark nan"));
	std::string p6 = points_of(s, 6);
	EXPECT_EQ(16, count_of(p6, "point"));
	EXPECT_EQ(1, count_of(p6, "mark inf"));
	EXPECT_EQ(1, count_of(p6, "mark nan"));
	EXPECT_EQ("", points_of(s, 5)) << "case 5 is not evaluated";
}

// Column t of 21 (0 to 20, 20 past the axis) is centred at
// 100 + (t + 1/2) 600/21; in the rows at the edges the case of style k
// stands (k mod 4 - 3/2) 7 to the side and (k div 4 - 1/2) 8 down.
TEST(Plot, RingsAtEachCasesOwnResult)
{
	std::string s = sample_picture();
	std::vector<attrs> r = elements(s, "result");
	ASSERT_EQ(8u, r.size());
	struct { const char *c, *cx, *cy; } want[] = {
		{"1", "314.3", ""},	// 7 terms
		{"2", "514.3", ""},	// 14 terms
		{"3", "314.3", ""},	// the accepted CosN of 7 terms
		{"4", "685.7", ""},	// -1.0, on the scale: error |-1 - 1| = 2
		{"6", "675.2", "104"},	// NaN, past the axis, style 4
		{"7", "114.3", ""},	// the fixed 0.0, at 0 terms
		{"8", "260.6", "528"},	// error 0 at 5 terms, style 6
		{"9", "639.1", "128"},	// -inf at 18 terms, style 7
	};
	for (std::size_t i = 0; i < 8; i++) {
		EXPECT_EQ(want[i].c, r[i].at("data-case"));
		EXPECT_EQ(want[i].cx, r[i].at("cx")) << "case " << want[i].c;
		if (*want[i].cy != '\0') {
			EXPECT_EQ(want[i].cy, r[i].at("cy")) << "case " << want[i].c;
		}
	}
	// On the scale, the ring is round the line's own point.
	for (const attrs &a : elements(points_of(s, 2), "point"))
		if (a.at("data-x") == "514.3") {
			EXPECT_EQ(a.at("data-y"), r[1].at("cy"));
		}
}

// Each point on the scale stands where its error falls between the
// labelled powers of ten.
TEST(Plot, PointsAtTheHeightOfTheirErrors)
{
	std::string s = sample_picture();
	// The ticks: "10" and the exponent, its minus U+2212, at y + 6.
	std::vector<attrs> at = elements(s, "ytick");
	std::vector<std::string> label = texts(s, "ytick");
	ASSERT_EQ(at.size(), label.size());
	ASSERT_GE(at.size(), 3u);
	std::vector<std::pair<double, double>> ticks;	// decade, y
	for (std::size_t i = 0; i < at.size(); i++) {
		std::string e = label[i].substr(2);
		int k = e.rfind("\xe2\x88\x92", 0) == 0 ? -std::stoi(e.substr(3)) : std::stoi(e);
		ticks.push_back({k, std::stod(at[i].at("y")) - 6});
	}
	double per_decade = (ticks.back().second - ticks.front().second) /
	    (ticks.back().first - ticks.front().first);
	EXPECT_LT(per_decade, 0) << "higher errors stand higher";
	case_outcome b[sample_cases];
	sample_batch(b);
	int checked = 0;
	for (int i : {0, 1, 2, 5, 6, 8}) {
		const case_outcome &c = b[i];
		for (const attrs &a : elements(points_of(s, c.case_no), "point")) {
			int t = static_cast<int>((std::stod(a.at("data-x")) - 100) * 21 / 600);
			if (t < 2)
				continue;
			double e = std::fabs(cos_N(c.x, t - 2) - __builtin_cos(c.x));
			double y = ticks.front().second +
			    (std::log10(e) - ticks.front().first) * per_decade;
			EXPECT_NEAR(y, std::stod(a.at("data-y")), 0.1) << "case " << c.case_no << ", "
			    << t << " terms";
			checked++;
		}
	}
	EXPECT_EQ(96, checked);
}

TEST(Plot, LegendNamesEachCaseAndItsX)
{
	std::string s = sample_picture();
	std::vector<std::string> want = {
		"case 1: x = 1.25", "case 2: x = 3.14159265358979", "case 3: x = 0.5",
		"case 4: x = 0", "case 6: x = 2", "case 7: x = 1.5", "case 8: x = 0",
		"case 9: x = 1"};
	EXPECT_EQ(want, texts(s, "legend"));
	std::vector<std::string> detail = {
		"type 1, term count 5: 7 terms", "type 1, term count 12: 14 terms",
		"type 2, tolerance 1e-06: 7 terms", "type 2, tolerance 1: no sum, wrote \xe2\x88\x92" "1",
		"type 1, term count 1000: 1002 terms", "type 2, tolerance -1: the fixed 0.0",
		"type 1, term count 3: 5 terms", "type 2, tolerance 1: 18 terms"};
	EXPECT_EQ(detail, texts(s, "detail"));
	std::vector<std::string> shows = {"Shows cases 1, 2, 3, 4, 6, 7, 8, 9 of 12 cases in the "
	    "batch (11 evaluated; the first ones shown)"};
	EXPECT_EQ(shows, texts(s, "shows"));
	std::vector<std::string> notes = texts(s, "note");
	ASSERT_EQ(4u, notes.size());
	EXPECT_EQ("case 4: the search found no sum and wrote \xe2\x88\x92" "1; the error of "
	    "\xe2\x88\x92" "1 is marked past the axis.", notes[2]);
	EXPECT_EQ("case 6: 1002 terms, past the axis; its result, nan, is marked past the axis.",
	    notes[3]);
	// Eight colours, eight marker shapes.
	std::map<std::string, int> fills, styles;
	for (const attrs &a : elements(s, "key")) {
		fills[a.at("fill")]++;
		styles[a.at("data-style")]++;
	}
	EXPECT_EQ(8u, fills.size());
	EXPECT_EQ(8u, styles.size());
}

// The cases named, in their order; those not evaluated or not in the
// batch are named in a note.
TEST(Plot, ChosenCases)
{
	std::string s = sample_picture({9, 5, 40, 2});
	std::vector<std::string> legend = {"case 9: x = 1", "case 2: x = 3.14159265358979"};
	EXPECT_EQ(legend, texts(s, "legend"));
	std::vector<std::string> shows = {
	    "Shows cases 9, 2 of 12 cases in the batch (11 evaluated; as chosen)"};
	EXPECT_EQ(shows, texts(s, "shows"));
	std::vector<std::string> notes = texts(s, "note");
	ASSERT_EQ(4u, notes.size());
	EXPECT_EQ("case 5: type 3, not evaluated, not shown.", notes[2]);
	EXPECT_EQ("case 40: not in the batch, not shown.", notes[3]);
	EXPECT_EQ(2, count_of(s, "line"));
	EXPECT_EQ(2, count_of(s, "result"));
	// The first shown takes the first colour.
	std::vector<attrs> l = elements(s, "line");
	EXPECT_EQ("9", l[0].at("data-case"));
	EXPECT_EQ("#0072B2", l[0].at("stroke"));
}

// A batch of any size: the picture holds eight cases and counts the rest.
TEST(Plot, CountsABatchOfAMillion)
{
	std::vector<case_outcome> b;
	for (int32_t i = 0; i < 1000000; i++)
		b.push_back(case_outcome{i + 1, i % 3 + 1, 0.5, 3, i % 3 != 2, 5, cos_N(0.5, 3), nullptr, nullptr});
	std::string s = picture(b.data(), 1000000, {999999, 1000000});
	std::vector<std::string> shows = {"Shows case 1000000 of 1000000 cases in the batch "
	    "(666667 evaluated; as chosen)"};
	EXPECT_EQ(shows, texts(s, "shows"));
	std::vector<std::string> notes = texts(s, "note");
	ASSERT_EQ(3u, notes.size());
	EXPECT_EQ("case 999999: type 3, not evaluated, not shown.", notes[2]);
	s = picture(b.data(), 1000000);
	EXPECT_EQ(8, count_of(s, "result"));
	EXPECT_EQ(8u, texts(s, "legend").size());
	EXPECT_EQ("case 11: x = 0.5", texts(s, "legend")[7]);
}

// No case, and cases whose every error is NaN: the picture stands, with
// every mark in the NaN row.
TEST(Plot, NothingOnTheScale)
{
	std::string s = picture(nullptr, 0);
	std::vector<std::string> shows = {
	    "Shows no case of 0 cases in the batch (0 evaluated; the first ones shown)"};
	EXPECT_EQ(shows, texts(s, "shows"));
	EXPECT_EQ(0, count_of(s, "line"));
	EXPECT_NE(std::string::npos, s.find("</svg>\n"));
	case_outcome b[] = {sample_sum(1, __builtin_nan(""), 4), sample_sum(2, -__builtin_inf(), 4)};
	s = picture(b, 2);
	EXPECT_EQ(0, count_of(s, "line"));
	EXPECT_EQ(0, count_of(s, "point"));
	EXPECT_EQ(34, count_of(s, "mark nan"));
	std::vector<std::string> legend = {"case 1: x = nan", "case 2: x = -inf"};
	EXPECT_EQ(legend, texts(s, "legend"));
}

// A line too long for its room is squeezed into it, one that fits is not:
// the legend's room runs from 796 to 1190, the subtitle's from 24 to 1176.
TEST(Plot, LongTextsFit)
{
	case_outcome b[plot_most];
	for (int i = 0; i < plot_most; i++)
		b[i] = sample_search(2147483640 + i, -1.2345678901234567e-308 * (i + 1),
		    -1.2345678901234567e-308, -1, -1.0);
	std::string s = picture(b, plot_most);
	std::vector<attrs> shows = elements(s, "shows"), legend = elements(s, "legend");
	ASSERT_EQ(1u, shows.size());
	EXPECT_EQ("1152", shows[0]["textLength"]);
	ASSERT_EQ(8u, legend.size());
	EXPECT_EQ("394", legend[0]["textLength"]) << "case 2147483640: x = -1.2345678901234567e-308";
	EXPECT_EQ("", legend[2]["textLength"]) << "case 2147483642: x = -3.70370367037037e-308";
	for (const attrs &a : elements(sample_picture(), "legend"))
		EXPECT_EQ(0u, a.count("textLength"));
}

// A failed write gives -1 and its errno.
TEST(Plot, WriteFails)
{
	static plot p;
	static out_file o;
	plot_start(p, nullptr, 0);
	// A descriptor open for reading only takes no bytes.
	std::FILE *f = std::fopen("plot_test_read_only.svg", "w");
	ASSERT_NE(nullptr, f);
	std::fclose(f);
	f = std::fopen("plot_test_read_only.svg", "r");
	ASSERT_NE(nullptr, f);
	out_init(o, fileno(f), true);
	errno = 0;
	EXPECT_EQ(-1, plot_write(p, o));
	EXPECT_NE(0, errno);
	EXPECT_EQ(o.errnum, errno);
	std::fclose(f);
	std::remove("plot_test_read_only.svg");
#ifndef _WIN32
	// A full device, found by a write in the midst of a picture longer
	// than the stream's buffer, or by the last write of one shorter.
	case_outcome b[sample_cases];
	sample_batch(b);
	for (int n : {0, sample_cases}) {
		std::size_t size = picture(b, n).size();
		EXPECT_TRUE(n == 0 ? size < o.size : size > 2 * o.size) << size;
		plot_start(p, nullptr, 0);
		for (int i = 0; i < n; i++)
			plot_case(p, b[i]);
		f = std::fopen("/dev/full", "w");
		ASSERT_NE(nullptr, f);
		out_init(o, fileno(f), true);
		errno = 0;
		EXPECT_EQ(-1, plot_write(p, o)) << n;
		EXPECT_EQ(ENOSPC, errno) << n;
		std::fclose(f);
	}
#endif
}

struct ListCase {
	const char *name;
	const char *s;
	std::vector<int32_t> want;	// empty: refused
};

void
PrintTo(const ListCase &c, std::ostream *os)
{
	*os << c.name;
}

class PlotList : public ::testing::TestWithParam<ListCase> {};

// The cases to show: numbers 1 to 2^31 - 1 between commas, at most
// eight, each once; anything else is refused, as the rule says.
TEST_P(PlotList, TakesAListOfUpToEightCases)
{
	const ListCase &c = GetParam();
	int32_t chosen[plot_most];
	int n = -1;
	bool ok = plot_list(c.s, chosen, n);
	EXPECT_EQ(!c.want.empty(), ok);
	if (ok) {
		EXPECT_EQ(c.want, std::vector<int32_t>(chosen, chosen + n));
	}
	EXPECT_STREQ("is not a list of up to 8 case numbers", plot_list_rule);
}

INSTANTIATE_TEST_SUITE_P(Lists, PlotList, ::testing::Values(
    ListCase{"one", "7", {7}},
    ListCase{"in_their_order", "9,5,40,2", {9, 5, 40, 2}},
    ListCase{"eight", "8,7,6,5,4,3,2,1", {8, 7, 6, 5, 4, 3, 2, 1}},
    ListCase{"largest", "2147483647", {2147483647}},
    ListCase{"nine", "1,2,3,4,5,6,7,8,9", {}},
    ListCase{"twice", "3,1,3", {}},
    ListCase{"zero", "3,0", {}},
    ListCase{"past_int32", "2147483648", {}},
    ListCase{"far_past_int32", "99999999999999999999", {}},
    ListCase{"empty", "", {}},
    ListCase{"trailing_comma", "2,", {}},
    ListCase{"leading_comma", ",2", {}},
    ListCase{"two_commas", "1,,2", {}},
    ListCase{"signed", "+1", {}},
    ListCase{"space", "1, 2", {}}),
    CaseName());

// A line of the document is a record of the stream: one of out_line_max
// - 1 bytes, its '\n' included, fits; one a byte longer fails the
// stream after the lines before it.
TEST(Svg, LinesFitTheStreamsRoom)
{
	for (int more : {0, 1}) {
		std::string line(static_cast<std::size_t>(out_line_max - 2 + more), 'x');
		int errnum = -1;
		std::string s = document([&](svg &w) {
			svg_put(w, "<svg>\n");
			svg_put(w, line.c_str());
			svg_put(w, "\n</svg>\n");
		}, &errnum);
		EXPECT_EQ(more == 0 ? 0 : EOVERFLOW, errnum) << more;
		EXPECT_EQ(more == 0 ? "<svg>\n" + line + "\n</svg>\n" : "<svg>\n", s) << more;
	}
}

struct FixCase {
	const char *name;
	double v;
	const char *want;
};

void
PrintTo(const FixCase &c, std::ostream *os)
{
	*os << c.name;
}

class SvgFix : public ::testing::TestWithParam<FixCase> {};

// A coordinate is v 10 as a double, rounded half away from zero, in
// tenths without a ".0", within +-10^6.
TEST_P(SvgFix, TenthsRoundedHalfAwayFromZero)
{
	const FixCase &c = GetParam();
	EXPECT_EQ(std::string(c.want) + "\n", document([&](svg &w) {
		svg_fix(w, c.v);
		svg_put(w, "\n");
	}));
}

// 1.25 is a tie, 1.2 to even; 0.15 is just below 0.15, but 1.5 as v 10;
// column 7 is at 100 + 7.5 600/21 = 314.28...
INSTANTIATE_TEST_SUITE_P(Coordinates, SvgFix, ::testing::Values(
    FixCase{"tie_away_from_zero", 1.25, "1.3"},
    FixCase{"negative_tie", -1.25, "-1.3"},
    FixCase{"tie_of_the_product", 0.15, "0.2"},
    FixCase{"whole", 2.0, "2"},
    FixCase{"to_zero_unsigned", -0.04, "0"},
    FixCase{"column", 100 + 7.5 * 600 / 21, "314.3"},
    FixCase{"clamped", 1e300, "1000000"},
    FixCase{"nan", __builtin_nan(""), "-1000000"}),
    CaseName());

struct LabelCase {
	const char *name;
	double x;
	int lo, hi;	// the decades labelled, each of them
};

void
PrintTo(const LabelCase &c, std::ostream *os)
{
	*os << c.name;
}

class ScaleLabels : public ::testing::TestWithParam<LabelCase> {};

// The decades that hold the errors are labelled every 1, 2, 5, ... of
// them, the least step that spans them in 10 steps or fewer: a span of
// exactly 10 decades is labelled every decade, 11 labels from lo to hi.
TEST_P(ScaleLabels, EveryDecadeOfASpanOfTen)
{
	const LabelCase &c = GetParam();
	case_outcome b[] = {sample_sum(1, c.x, 3)};
	std::vector<std::string> want;
	for (int k = c.lo; k <= c.hi; k++)
		want.push_back("10" + std::string(k < 0 ? "\xe2\x88\x92" : "") + std::to_string(k < 0 ? -k : k));
	EXPECT_EQ(want, texts(picture(b, 1), "ytick"));
}

// The errors |cos_N(x, n) - cos x| of n = 0 to 16; the 18-term one is
// infinite (x^34 / 0), and those of exactly 0 stand in their row.  The
// greatest is at 2 terms, about x^4/4!; the scale ends at the decade
// above it.  A unit of the last place of cos x, for these x, is 2^-53,
// about 1.11e-16.
// x = 1: the least is at 7 terms, 1/14! less 1/16!, 1.142e-11; from 8
// terms on each wrapped divisor d, |d| < 2^31, adds 1/d, 4.7e-10 or
// more, and the sums stay 9.3e-11 (at 16 terms) or more from cos 1; the
// greatest, |1 - 1/2 - cos 1|, is 0.0403: decades -11 to -1.
// x = 0.05: the greatest is 2.6e-7; the least other than 0 at 4 terms,
// x^8/8! = 9.69e-16, 8.7 units, which rounds to 8 or 9 units, below
// 10^-15 either way: decades -16 to -6.
// x = 0.2: the greatest is 6.67e-5; the least at 5 terms, x^10/10! =
// 2.82e-14, far above the units: decades -14 to -4.
INSTANTIATE_TEST_SUITE_P(SpanOfTen, ScaleLabels, ::testing::Values(
    LabelCase{"x_1", 1, -11, -1},
    LabelCase{"x_0_05", 0.05, -16, -6},
    LabelCase{"x_0_2", 0.2, -14, -4}),
    CaseName());

// The scale's decades are those of the errors' fewest digits, the same
// on every build: the double nearest 10^-5 is in the decade of 10^-5,
// the one below it in the decade below; 10 ends a scale at 10^1, the
// double above it at 10^2.
struct DecadeCase {
	const char *name;
	double lo, hi;
	int want_lo, want_hi;
};

void
PrintTo(const DecadeCase &c, std::ostream *os)
{
	*os << c.name;
}

class ScaleDecades : public ::testing::TestWithParam<DecadeCase> {};

TEST_P(ScaleDecades, AreThoseOfTheFewestDigits)
{
	const DecadeCase &c = GetParam();
	scale_range r{0, 0, false};
	scale_take(r, c.lo);
	scale_take(r, c.hi);
	log_scale s = scale_fit(r);
	EXPECT_EQ(c.want_lo, s.lo);
	EXPECT_EQ(c.want_hi, s.hi);
}

INSTANTIATE_TEST_SUITE_P(Edges, ScaleDecades, ::testing::Values(
    DecadeCase{"a_power_of_ten_and_ten", 1e-5, 10, -5, 1},
    DecadeCase{"just_below_a_power_of_ten", std::nextafter(1e-5, 0.0), 10, -6, 1},
    DecadeCase{"just_above_ten", 1e-5, std::nextafter(10.0, 11.0), -5, 2},
    DecadeCase{"just_below_ten", 1e-5, std::nextafter(10.0, 9.0), -5, 1},
    DecadeCase{"one_alone", 1, 1, 0, 1},
    DecadeCase{"the_least_subnormal", 4.9406564584124654e-324, 1e-320, -324, -320}),
    CaseName());

// log10 of the picture's own, against values known to 17 digits: within
// 10^-15 of them, relative to the larger of 1 and the value.
TEST(ScaleLog10, WithinTheBound)
{
	const struct {
		double e, log10;
	} rows[] = {
		{1, 0}, {10, 1}, {0.1, -1}, {2, 0.30102999566398120}, {0.5, -0.30102999566398120},
		{3, 0.47712125471966244}, {1e-300, -300}, {1.7976931348623157e308, 308.25471555991675},
		{4.9406564584124654e-324, -323.30621534311580}, {2.2250738585072014e-308, -307.65265556858878},
	};
	for (const auto &r : rows)
		EXPECT_NEAR(r.log10, log10_of(r.e), 1e-15 * std::max(1.0, std::fabs(r.log10))) << r.e;
}

}  // namespace
