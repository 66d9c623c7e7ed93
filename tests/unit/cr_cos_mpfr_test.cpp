// cr_cos against MPFR's cos at 53 bits, rounded to nearest: random
// doubles, half of them any bit pattern and half in [-10, 10], in
// shards; cos_fast within its bound on each; cos_slow alone on others;
// and the edge table's values.  COS_SERIES_CR_COS_COUNT sets the
// doubles a shard (125000 by default: 10^6 in all) and
// COS_SERIES_CR_COS_ROUND the round, which seeds other doubles.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <mpfr.h>

#include "cos_fast.h"
#include "cos_ways.h"
#include "cr_cos.h"
#include "cr_cos_cases.h"

namespace {

constexpr std::uint64_t sign = std::uint64_t{1} << 63, inf = 0x7ff0000000000000;

// cos x rounded to nearest at 53 bits.
double
oracle(double x)
{
	mpfr_t t;
	mpfr_init2(t, 53);
	mpfr_set_d(t, x, MPFR_RNDN);
	mpfr_cos(t, t, MPFR_RNDN);
	double c = mpfr_get_d(t, MPFR_RNDN);
	mpfr_clear(t);
	return c;
}

std::string
hex(double v)
{
	char s[64];
	std::snprintf(s, sizeof s, "%a (0x%016llx)", v,
	    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
	return s;
}

std::uint64_t
env_count(const char *name, std::uint64_t otherwise)
{
	const char *v = std::getenv(name);
	return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : otherwise;
}

// splitmix64: the doubles of a shard from its seed.
struct doubles {
	std::uint64_t s;

	std::uint64_t
	next()
	{
		std::uint64_t z = (s += 0x9e3779b97f4a7c15);
		z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
		z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
		return z ^ (z >> 31);
	}

	// Any finite double, or one in [-10, 10].
	double
	take()
	{
		std::uint64_t b = next();
		if (b & 1) {
			while ((b & ~sign) >= inf)
				b = next();
			return std::bit_cast<double>(b);
		}
		return static_cast<double>(static_cast<std::int64_t>(b >> 11) - (std::int64_t{1} << 52)) *
		    (10.0 / 4503599627370496.0);
	}
};

// |h + l - cos x| against cos_fast's bound, in MPFR at 300 bits.
bool
within(double x, cos_pair p)
{
	mpfr_t t, s;
	mpfr_inits2(300, t, s, static_cast<mpfr_ptr>(nullptr));
	mpfr_set_d(t, x, MPFR_RNDN);
	mpfr_cos(t, t, MPFR_RNDN);
	mpfr_set_d(s, p.h, MPFR_RNDN);
	mpfr_add_d(s, s, p.l, MPFR_RNDN);
	mpfr_sub(s, s, t, MPFR_RNDN);
	mpfr_abs(s, s, MPFR_RNDN);
	bool ok = mpfr_cmp_d(s, cos_err_rel * std::fabs(p.h) + cos_err_abs) <= 0;
	mpfr_clears(t, s, static_cast<mpfr_ptr>(nullptr));
	return ok;
}

constexpr int shards = 8;

class CrCosRandom : public ::testing::TestWithParam<int> {};

TEST_P(CrCosRandom, AgainstMpfr)
{
	std::uint64_t count = env_count("COS_SERIES_CR_COS_COUNT", 125000);
	std::uint64_t round = env_count("COS_SERIES_CR_COS_ROUND", 0);
	doubles d{round * shards + static_cast<std::uint64_t>(GetParam())};
	int wrong = 0, loose = 0;
	for (std::uint64_t i = 0; i < count; i++) {
		double x = d.take(), want = oracle(x), got = cr_cos(x);
		if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want) && wrong++ < 10)
			ADD_FAILURE() << "cr_cos(" << hex(x) << ") = " << hex(got) << ", want " << hex(want);
		std::uint64_t a = std::bit_cast<std::uint64_t>(x) & ~sign;
		if (std::fabs(x) >= 0x1p-27 && !within(x, cos_fast(a)) && loose++ < 10)
			ADD_FAILURE() << "cos_fast(" << hex(x) << ") is off by more than its bound";
	}
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(loose, 0);
	std::printf("%llu doubles, round %llu, shard %d\n", static_cast<unsigned long long>(count),
	    static_cast<unsigned long long>(round), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Shards, CrCosRandom, ::testing::Range(0, shards));

// The slow way alone, on doubles the fast way mostly takes.
TEST(CrCosSlow, AgainstMpfr)
{
	doubles d{~std::uint64_t{0}};
	int wrong = 0;
	for (int i = 0; i < 20000; i++) {
		double x = d.take();
		if (std::fabs(x) < 0x1p-27)
			continue;
		double want = oracle(x), got = cos_slow(std::bit_cast<std::uint64_t>(x) & ~sign);
		if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want) && wrong++ < 10)
			ADD_FAILURE() << "cos_slow(" << hex(x) << ") = " << hex(got) << ", want " << hex(want);
	}
	EXPECT_EQ(wrong, 0);
}

// The edge table is MPFR's.
TEST(CrCosEdges, AreMpfrs)
{
	for (const cr_cos_case &c : cr_cos_edges)
		EXPECT_EQ(hex(oracle(std::bit_cast<double>(c.x))), hex(std::bit_cast<double>(c.cos)));
}

}
