// Decimal digits of 64-bit integers, and the groups of three.
#include "text_test.h"

#include "digits.h"

namespace {

// Each entry of digit_triples: a '.' and the number's three digits,
// hundreds first, by division; and the NUL after the last.
TEST(DigitTriples, EachBelowAThousand)
{
	for (int n = 0; n < 1000; n++) {
		const char want[4] = {'.', static_cast<char>('0' + n / 100),
		    static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
		ASSERT_EQ(std::string(want, 4), std::string(digit_triples + 4 * n, 4)) << n;
	}
	EXPECT_EQ('\0', digit_triples[4000]);
}

TEST(PutDecimal, AsToString)
{
	std::mt19937_64 rng(5);
	std::vector<std::uint64_t> vals = {0, UINT64_MAX, UINT64_MAX - 1};
	for (std::uint64_t p = 1; p <= UINT64_MAX / 10; p *= 10) {
		vals.insert(vals.end(), {p - 1, p, p + 1, 10 * p - 1});
	}
	for (int k = 0; k < property_count; k++)
		vals.push_back(rng() >> (rng() % 64));
	for (std::uint64_t u : vals) {
		char buf[32];
		std::memset(buf, fill, sizeof buf);
		char *end = put_decimal(buf, u);
		std::string want = std::to_string(u);
		ASSERT_EQ(want, std::string(buf, static_cast<std::size_t>(end - buf)));
		ASSERT_TRUE(std::all_of(end, buf + sizeof buf, is_fill)) << u;
	}
}

}  // namespace
