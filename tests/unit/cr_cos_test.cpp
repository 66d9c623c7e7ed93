// cr_cos against tables that MPFR made: the edges, in every binade
// from 1 up the 10 doubles nearest a multiple of pi/2, whose reduced
// argument is the least, and the small doubles whose cosine lies
// nearest a midpoint, the hardest to round.  The same tables, the same bits, on every
// build: under Wine too.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "cos_near_table.h"
#include "cos_tables.h"
#include "cr_cos.h"
#include "cr_cos_cases.h"

namespace {

std::uint64_t
cos_bits(std::uint64_t x)
{
	return std::bit_cast<std::uint64_t>(cr_cos(std::bit_cast<double>(x)));
}

std::string
hex(std::uint64_t b)
{
	char s[24];
	std::snprintf(s, sizeof s, "0x%016llx", static_cast<unsigned long long>(b));
	return s;
}

constexpr std::uint64_t sign = std::uint64_t{1} << 63;

class CrCosEdge : public ::testing::TestWithParam<cr_cos_case> {};

TEST_P(CrCosEdge, BothSigns)
{
	const cr_cos_case &c = GetParam();
	EXPECT_EQ(hex(cos_bits(c.x)), hex(c.cos)) << "x = " << hex(c.x);
	EXPECT_EQ(hex(cos_bits(c.x | sign)), hex(c.cos)) << "x = " << hex(c.x | sign);
}

INSTANTIATE_TEST_SUITE_P(Table, CrCosEdge, ::testing::ValuesIn(cr_cos_edges));

struct nan_case {
	std::uint64_t x, cos;
};

class CrCosNan : public ::testing::TestWithParam<nan_case> {};

TEST_P(CrCosNan, Bits)
{
	EXPECT_EQ(hex(cos_bits(GetParam().x)), hex(GetParam().cos));
}

// Infinities give the quiet NaN with the sign clear; a NaN, itself made quiet.
INSTANTIATE_TEST_SUITE_P(Table, CrCosNan, ::testing::Values(
    nan_case{0x7ff0000000000000, 0x7ff8000000000000}, nan_case{0xfff0000000000000, 0x7ff8000000000000},
    nan_case{0x7ff8000000000000, 0x7ff8000000000000}, nan_case{0xfff8000000000000, 0xfff8000000000000},
    nan_case{0x7ff0000000000001, 0x7ff8000000000001}, nan_case{0xfff4000000000abc, 0xfffc000000000abc},
    nan_case{0x7fffffffffffffff, 0x7fffffffffffffff}));

// The ready-made windows of the small exponents are the table's own.
TEST(CrCosTables, SmallWindows)
{
	for (unsigned e = 996; e <= 1053; e++)
		for (unsigned k = 0; k < 3; k++)
			EXPECT_EQ(hex(cos_small_windows[e - 996][k]), hex(cos_window(e - 949 + 64 * k)))
			    << "exponent " << e << ", word " << k;
}

// The near table in shards of 128 binades, each x with both signs.
constexpr int near_count = sizeof cos_near_table / sizeof cos_near_table[0];
constexpr int near_shards = 8;

class CrCosNear : public ::testing::TestWithParam<int> {};

// The entries from p to end that cr_cos gets wrong with either sign; the first 10 fail.
int
wrong_in(const cos_near *p, const cos_near *end)
{
	int wrong = 0;
	for (; p < end; p++)
		for (std::uint64_t s : {std::uint64_t{0}, sign})
			if (cos_bits(p->x | s) != p->cos && wrong++ < 10)
				ADD_FAILURE() << "x = " << hex(p->x | s) << ": got " << hex(cos_bits(p->x | s))
					      << ", want " << hex(p->cos);
	return wrong;
}

TEST_P(CrCosNear, BothSigns)
{
	EXPECT_EQ(wrong_in(cos_near_table + GetParam() * near_count / near_shards,
	    cos_near_table + (GetParam() + 1) * near_count / near_shards), 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, CrCosNear, ::testing::Range(0, near_shards));

// The small doubles whose cosine lies nearest a midpoint, each with both signs.
TEST(CrCosMidway, BothSigns)
{
	EXPECT_EQ(wrong_in(std::begin(cos_midway_table), std::end(cos_midway_table)), 0);
}

}
