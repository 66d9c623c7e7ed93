/*
 * Checks term_count at the edges of the 32-bit range: a table of doubles, each run as its own
 * named test with an exact expected integer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "batch.h"
#include "support.h"

namespace {

struct TermCountCase {
	double parameter;
	std::int32_t want;
};

std::string
name(const TermCountCase &c)
{
	// Built from the parameter alone, -0.5 giving p_m0p5, so a repeated parameter would make a
	// duplicate test name, which GoogleTest rejects.
	return "p_" + name_of(c.parameter);
}

void
PrintTo(const TermCountCase &c, std::ostream *os)
{
	*os << name(c);
}

class TermCountTest : public ::testing::TestWithParam<TermCountCase> {};

TEST_P(TermCountTest, TruncatesOrGivesMostNegative)
{
	EXPECT_EQ(GetParam().want, term_count(GetParam().parameter)) << GetParam().parameter;
}

// -2147483648.9 truncates to INT32_MIN itself, while -2147483649.0 is out of range and expects the
// same value.
INSTANTIATE_TEST_SUITE_P(Table, TermCountTest, ::testing::Values(
    TermCountCase{2.9, 2}, TermCountCase{-0.5, 0}, TermCountCase{-2.9, -2},
    TermCountCase{0.0, 0}, TermCountCase{2147483647.0, INT32_MAX},
    TermCountCase{2147483647.9, INT32_MAX}, TermCountCase{2147483648.0, INT32_MIN},
    TermCountCase{1e10, INT32_MIN}, TermCountCase{-2147483648.9, INT32_MIN},
    TermCountCase{-2147483647.5, -2147483647}, TermCountCase{-2147483649.0, INT32_MIN},
    TermCountCase{inf, INT32_MIN}, TermCountCase{-inf, INT32_MIN},
    TermCountCase{std::numeric_limits<double>::quiet_NaN(), INT32_MIN}), CaseName());

}  // namespace
