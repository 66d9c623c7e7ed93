// The trace's line pairs: runs of pairs by put_line_pairs, and the
// general way, give the C runtime's bytes into room of every size.
#include "support.h"
#include "text_test.h"

namespace {

// A pair whose second line has another precision than the first's
// cannot take the first line's text for the next pair: a run puts none,
// and put_line_pair puts each with the text it is given.
TEST(PutLinePairs, OtherPrecisionsTakeTheGeneralWay)
{
	const line_format cosn = line_format_of("CosN: %lf\n"), third = line_format_of("x %.3lf\n");
	const line_pair lp = line_pair_of(cosn, third);
	const double v[2] = {0.5, 0.25};
	char buf[2 * text_line_max];
	number_text t, u;
	int done = -1;
	number_text_of(t, 1.0, 3);
	EXPECT_EQ(0, put_line_pairs(buf, sizeof buf, lp, v, 2, &t, &done));
	EXPECT_EQ(0, done);
	ASSERT_EQ(23, put_line_pair(buf, sizeof buf, lp, v[0], &u, t));
	EXPECT_EQ("CosN: 0.500000\nx 1.000\n", std::string(buf, 23));
}

// A search's pairs by put_line_pairs, a run of values at a time into
// room of every size: the pairs put are whole and the first of those
// snprintf makes for the values, each second line with the value
// before's text; the text kept is the last value's; nothing is written
// past the room; and a run that puts none leaves the next pair to
// put_line_pair, as the trace does.
TEST(PutLinePairs, AsTheCRuntime)
{
	const line_format cosn = line_format_of("CosN: %lf\n"),
	    cosn1 = line_format_of("CosNMinus1: %lf\n");
	const line_pair lp = line_pair_of(cosn, cosn1);
	Values gen(900);
	static char buf[guard + 40 * text_line_max + guard];
	// Runs of 9 values on average: some 10^6 values in all.
	for (int k = 0; k < property_count / 8; k++) {
		int n = 1 + static_cast<int>(gen.rng()() % 17);
		double v[17], w = gen.mixed();
		std::string want;
		for (int j = 0; j < n; j++) {
			v[j] = k % 3 == 0 ? gen.mixed() : gen.uniform();
			want += runtime_text("CosN: %lf\nCosNMinus1: %lf\n", v[j], j == 0 ? w : v[j - 1]);
		}
		std::size_t size = k % 4 == 0 ? static_cast<std::size_t>(gen.rng()() % (want.size() + 200))
		    : 40 * text_line_max;
		number_text t, u;
		number_text_of(t, w, 6);
		std::string got;
		std::memset(buf, fill, sizeof buf);
		int at = 0, done = 0;
		// The runs, and a pair the general way between them, while the
		// room lasts.
		while (at < n) {
			std::size_t used = got.size(), left = size > used ? size - used : 0;
			int m = put_line_pairs(buf + guard + used, left, lp, v + at, n - at, &t, &done);
			ASSERT_GE(m, 0);
			got.append(buf + guard + used, static_cast<std::size_t>(m));
			at += done;
			if (at == n || done > 0)
				continue;
			if (size < got.size() + 2 * text_line_max)
				break;
			left = 2 * text_line_max;
			m = put_line_pair(buf + guard + got.size(), left, lp, v[at], &u, t);
			ASSERT_GT(m, 0);
			got.append(buf + guard + got.size(), static_cast<std::size_t>(m));
			t = u;
			at++;
		}
		ASSERT_EQ(want.substr(0, got.size()), got) << "values from " << described(v[0]);
		if (at > 0) {
			ASSERT_EQ(runtime_text("%.6f", v[at - 1]), std::string(t.s)) << described(v[at - 1]);
		}
		ASSERT_TRUE(std::all_of(buf, buf + guard, is_fill));
		ASSERT_TRUE(std::all_of(buf + guard + size, buf + sizeof buf, is_fill)) << size;
	}
}

// Pairs whose pieces are short or empty: in a run, a second line takes
// its text from where the first line before it put it, which may then
// lie fewer than 16 bytes back.  The run gives snprintf's bytes all the
// same (and AddressSanitizer sees no overlapping copy), the shortest
// texts, "inf" and "nan", included.
TEST(PutLinePairs, ShortPiecesAsTheCRuntime)
{
	struct Row {
		const char *f0, *f1;
	};
	const Row rows[] = {
	    {"%lf", "%lf"}, {"%lf\n", "%lf"}, {"%lf", "%lf\n"}, {"a%lf", "b%lf\n"},
	    {"CosN: %lf\n", "CosNMinus1: %lf\n"},
	};
	const double v[8] = {inf, -inf, nan, inf, 0.5, nan, -inf, 1.0};
	for (const Row &r : rows) {
		const line_format lf0 = line_format_of(r.f0), lf1 = line_format_of(r.f1);
		const line_pair lp = line_pair_of(lf0, lf1);
		std::string want;
		for (int j = 0; j < 8; j++)
			want += runtime_text(r.f0, v[j]) + runtime_text(r.f1, j == 0 ? inf : v[j - 1]);
		char buf[4 * text_line_max];
		number_text t, u;
		number_text_of(t, inf, 6);
		std::string got;
		int at = 0, done = 0;
		while (at < 8) {
			int m = put_line_pairs(buf, sizeof buf, lp, v + at, 8 - at, &t, &done);
			ASSERT_GE(m, 0) << r.f0 << r.f1;
			got.append(buf, static_cast<std::size_t>(m));
			if ((at += done) == 8 || done > 0)
				continue;
			m = put_line_pair(buf, sizeof buf, lp, v[at++], &u, t);
			ASSERT_GT(m, 0) << r.f0 << r.f1;
			got.append(buf, static_cast<std::size_t>(m));
			t = u;
		}
		EXPECT_EQ(want, got) << r.f0 << r.f1;
		EXPECT_EQ(runtime_text("%.6f", v[7]), std::string(t.s)) << r.f0 << r.f1;
	}
}


// Runs of values whose texts repeat, as a search's do once its sum has
// settled: each run hovers about N 10^-6 at offsets inside, at and past
// the half unit that bounds N's text, and the next N follows.  A value
// whose text is taken to be the one before's, or a pair copied from the
// pair before, must still give snprintf's bytes: around 0 and its two
// signed texts, at the 2^42 10^-6 end of the reuse, past it, and at
// texts of 16 and 17 bytes.
TEST(PutLinePairs, RepeatedTextsAsTheCRuntime)
{
	const line_format cosn = line_format_of("CosN: %lf\n"),
	    cosn1 = line_format_of("CosNMinus1: %lf\n");
	const line_pair lp = line_pair_of(cosn, cosn1);
	const double units[] = {0.0, 1.0, -1.0, 7.0, -5.0, 999999.0, 1000000.0, 123456789.0,
	    4398046511103.0, 4398046511104.0, -4398046511104.0, 4398046511105.0,
	    999999999999999.0, 99999999999999999.0};
	const double offsets[] = {0.0, 0.3, -0.3, 0.4989, -0.4989, 0.499, -0.499, 0.4991, -0.4991,
	    0.5, -0.5, 0.5001, -0.5001, 0.7, 0.0, 0.0};
	std::vector<double> v;
	for (double n : units)
		for (double d : offsets) {
			v.push_back((n + d) / 1e6);
			v.push_back((n + d) / 1e6);
		}
	// Ties in binary: k + 1/2 units of 10^-6 that are exact doubles.
	for (double x : {0.5, 0.25, 0.125, 0.0000005, -0.0000005, 0.0000015, 2.5e-6})
		v.insert(v.end(), {x, x, std::nextafter(x, 1.0), std::nextafter(x, -1.0), x});
	std::string want;
	double before = 0.0;
	for (double x : v) {
		want += runtime_text("CosN: %lf\nCosNMinus1: %lf\n", x, before);
		before = x;
	}
	static char buf[64 * text_line_max];
	number_text t, u;
	number_text_of(t, 0.0, 6);
	std::string got;
	int n = static_cast<int>(v.size()), at = 0, done = 0;
	while (at < n) {
		int m = put_line_pairs(buf, sizeof buf, lp, v.data() + at, n - at, &t, &done);
		ASSERT_GE(m, 0);
		got.append(buf, static_cast<std::size_t>(m));
		if ((at += done) == n || done > 0)
			continue;
		m = put_line_pair(buf, sizeof buf, lp, v[static_cast<std::size_t>(at++)], &u, t);
		ASSERT_GT(m, 0);
		got.append(buf, static_cast<std::size_t>(m));
		t = u;
	}
	EXPECT_EQ(want, got);
}

// A search's trace, as the C runtime writes its lines from the partial
// sums: a header, then for iteration n the pair of cos_N(x, n) (0 at the
// first) and the CosN before, up to the first difference past delta or
// NaN.  Values of every size, so that the trace's short way and the
// general way both serve, and each hands over to the other mid-search.
TEST(CosDeltaTrace, AsTheCRuntime)
{
	Values gen(901);
	const double deltas[] = {inf, nan, -nan, 1.0, -1.0, 0.0, 1e-7, 5.24e-11, 1e300, 3e9};
	for (int k = 0; k < 4000; k++) {
		double x = k % 4 == 0 ? gen.mixed() : k % 4 == 1 ? gen.uniform() / 3 : gen.uniform() * 3;
		double delta = deltas[static_cast<std::size_t>(k) % (sizeof deltas / sizeof deltas[0])];
		std::string want = runtime_text("-------------\nDetla: %lf\n", delta);
		double c = 0.0, c1 = 0.0;
		for (int n = 1;; n++) {
			c = n == 1 ? 0.0 : cos_N(x, n);
			want += runtime_text("CosN: %lf\nCosNMinus1: %lf\n", c, c1);
			double d = std::fabs(c - c1);
			if (d > delta || d != d)
				break;
			c1 = c;
		}
		double got;
		ASSERT_EQ(want, trace_of(x, delta, &got)) << described(x) << " " << delta;
	}
}

}  // namespace
