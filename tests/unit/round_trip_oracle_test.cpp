// put_round_trip against an exact oracle built on MPFR: every power of
// two, the ends of every binade, and random bit patterns.  The oracle
// knows nothing of the writer's method: for a digit count p it takes the
// two p-digit decimals around |v| (MPFR's conversion rounded down and
// up), reads each back as a double would be read (53 bits, to nearest,
// the double's exponent range with its subnormals), and keeps those that
// give v; the fewest digits are the least p that keeps one (a p-digit
// decimal that reads back is one of p + 1 digits too, so a search
// halves), and of two the nearer, by v's exact decimal expansion, ties
// to the even last digit.
//
// COS_SERIES_ROUND_TRIP_COUNT sets how many random patterns (10^6 when
// unset), COS_SERIES_ROUND_TRIP_SEED their seed (1), so that shards of a
// long run take seeds of their own.
#include <gtest/gtest.h>

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "doubles.h"
#include "round_trip.h"
#include "round_trip_table.h"

namespace {

class Oracle {
public:
	Oracle()
	{
		mpfr_set_emin(-1073);
		mpfr_set_emax(1024);
		mpfr_init2(x_, 53);
		mpfr_init2(y_, 53);
	}
	~Oracle()
	{
		mpfr_clear(x_);
		mpfr_clear(y_);
	}
	Oracle(const Oracle &) = delete;
	Oracle &operator=(const Oracle &) = delete;

	// The text of v in the fewest digits that read back, in the layout
	// of round_trip.h.
	std::string text(double v)
	{
		if (std::isnan(v))
			return "nan";
		std::string sign = std::signbit(v) ? "-" : "";
		if (std::isinf(v))
			return sign + "inf";
		if (v == 0)
			return sign + "0";
		mpfr_set_d(x_, std::fabs(v), MPFR_RNDN);
		a_ = std::fabs(v);
		Choice c;
		int lo = 1, hi = 17;
		// 16 and then 15 or 17 first: most doubles need 16 or 17.
		if (!pick(16, &c))
			lo = 17;
		else {
			hi = 16;
			if (!pick(15, &c))
				lo = 16;
			else
				hi = 15;
		}
		while (lo < hi) {
			int mid = (lo + hi) / 2;
			if (pick(mid, &c))
				hi = mid;
			else
				lo = mid + 1;
		}
		pick(lo, &c);
		return sign + laid_out(c.digits, c.exp);
	}

private:
	// p digits and the decimal exponent of 0.ddd, as mpfr_get_str gives them.
	struct Choice {
		std::string digits;
		long exp;
	};

	// The p-digit neighbour of |v| rounded by r.
	Choice neighbour(int p, mpfr_rnd_t r)
	{
		char buf[32];
		mpfr_exp_t e;
		mpfr_get_str(buf, &e, 10, static_cast<size_t>(p), x_, r);
		return {buf, static_cast<long>(e)};
	}

	// Whether the decimal 0.digits 10^exp reads back to |v|.
	bool reads_back(const Choice &c)
	{
		std::string s = "0." + c.digits + "e" + std::to_string(c.exp);
		int t = mpfr_strtofr(y_, s.c_str(), nullptr, 10, MPFR_RNDN);
		mpfr_subnormalize(y_, t, MPFR_RNDN);
		return mpfr_get_d(y_, MPFR_RNDN) == a_;
	}

	// Of the p-digit neighbours that read back, the nearer, ties to the
	// even; false when neither does.
	bool pick(int p, Choice *c)
	{
		Choice down = neighbour(p, MPFR_RNDD), up = neighbour(p, MPFR_RNDU);
		bool d = reads_back(down), u = down.digits == up.digits && down.exp == up.exp ? d :
		    reads_back(up);
		if (!d && !u)
			return false;
		if (d != u) {
			*c = d ? down : up;
			return true;
		}
		// Both: the digits of |v| past the p-th, against one half.
		std::vector<char> all(800);
		mpfr_exp_t e;
		mpfr_get_str(all.data(), &e, 10, all.size() - 1, x_, MPFR_RNDN);
		std::string tail(all.data() + p);
		int half = tail[0] - '5';
		if (half == 0 && tail.find_first_not_of('0', 1) != std::string::npos)
			half = 1;
		bool even = (down.digits.back() - '0') % 2 == 0;
		*c = half < 0 || (half == 0 && even) ? down : up;
		return true;
	}

	static std::string laid_out(std::string d, long exp)
	{
		while (d.size() > 1 && d.back() == '0')
			d.pop_back();
		long x = exp - 1, n = static_cast<long>(d.size());
		std::string r;
		if (x < -4 || x >= 17) {
			char e[32];
			std::snprintf(e, sizeof e, "e%c%02ld", x < 0 ? '-' : '+', std::labs(x));
			r.push_back(d[0]);
			if (n > 1)
				r.append(".").append(d, 1);
			return r.append(e);
		}
		if (x < 0)
			return r.append("0.").append(static_cast<size_t>(-x - 1), '0').append(d);
		for (long i = 0; i <= x || i < n; i++) {
			if (i == x + 1)
				r.push_back('.');
			r.push_back(i < n ? d[static_cast<size_t>(i)] : '0');
		}
		return r;
	}

	mpfr_t x_, y_;
	double a_ = 0;
};

::testing::AssertionResult
as_oracle(Oracle &o, double v)
{
	char buf[round_trip_max];
	int n = put_round_trip(buf, v);
	std::string want = o.text(v);
	if (want == buf && static_cast<size_t>(n) == want.size())
		return ::testing::AssertionSuccess();
	char a[48];
	std::snprintf(a, sizeof a, "%a", v);
	return ::testing::AssertionFailure() << a << ": " << buf << " (" << n << "), oracle " << want;
}

std::uint64_t
from_env(const char *name, std::uint64_t dflt)
{
	const char *s = std::getenv(name);
	return s != nullptr && *s != '\0' ? std::strtoull(s, nullptr, 10) : dflt;
}

// A set of doubles to put to the oracle.
struct DoubleSet {
	const char *name;
	std::vector<double> (*make)();
};

void
PrintTo(const DoubleSet &s, std::ostream *os)
{
	*os << s.name;
}

// 2^-1074 to 2^1023, either sign.
std::vector<double>
powers_of_two()
{
	std::vector<double> v;
	for (int e = -1074; e <= 1023; e++)
		v.insert(v.end(), {std::ldexp(1.0, e), -std::ldexp(1.0, e)});
	return v;
}

// The 8 least and 8 greatest significands of each binade, subnormals
// included, either sign.
std::vector<double>
binade_ends()
{
	std::vector<double> v;
	const std::uint64_t top = (std::uint64_t{1} << 52) - 8;
	for (std::uint64_t e = 0; e < 2047; e++)
		for (std::uint64_t f = 0; f < 8; f++)
			for (std::uint64_t sign : {std::uint64_t{0}, std::uint64_t{1} << 63})
				v.insert(v.end(), {from_bits(sign | e << 52 | f),
				    from_bits(sign | e << 52 | (top + f))});
	return v;
}

// The table that every build checks.
std::vector<double>
hard()
{
	std::vector<double> v;
	for (const HardDouble &h : hard_doubles)
		v.push_back(h.v);
	return v;
}

class RoundTripOracle : public ::testing::TestWithParam<DoubleSet> {};

TEST_P(RoundTripOracle, FewestNearestDigits)
{
	Oracle o;
	std::vector<double> vals = GetParam().make();
	for (double v : vals)
		ASSERT_TRUE(as_oracle(o, v));
	RecordProperty("doubles", static_cast<int>(vals.size()));
}

INSTANTIATE_TEST_SUITE_P(Sets, RoundTripOracle, ::testing::Values(
    DoubleSet{"hard", hard},
    DoubleSet{"powers_of_two", powers_of_two},
    DoubleSet{"binade_ends", binade_ends}),
    [](const ::testing::TestParamInfo<DoubleSet> &i) { return std::string(i.param.name); });

// Random bit patterns, made as they are checked.
TEST(RoundTripOracleRandom, BitPatterns)
{
	Oracle o;
	std::mt19937_64 rng(from_env("COS_SERIES_ROUND_TRIP_SEED", 1));
	std::uint64_t n = from_env("COS_SERIES_ROUND_TRIP_COUNT", 1000000);
	for (std::uint64_t i = 0; i < n; i++)
		ASSERT_TRUE(as_oracle(o, from_bits(rng())));
	RecordProperty("doubles", std::to_string(n));
}

}  // namespace
