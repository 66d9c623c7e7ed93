#include "digits.h"

const char digit_pairs[201] =
	"0001020304050607080910111213141516171819"
	"2021222324252627282930313233343536373839"
	"4041424344454647484950515253545556575859"
	"6061626364656667686970717273747576777879"
	"8081828384858687888990919293949596979899";

#define TRIPLES_C(ab) \
	"." ab "0." ab "1." ab "2." ab "3." ab "4." ab "5." ab "6." ab "7." ab "8." ab "9"
#define TRIPLES_B(a) \
	TRIPLES_C(a "0") TRIPLES_C(a "1") TRIPLES_C(a "2") TRIPLES_C(a "3") TRIPLES_C(a "4") \
	TRIPLES_C(a "5") TRIPLES_C(a "6") TRIPLES_C(a "7") TRIPLES_C(a "8") TRIPLES_C(a "9")

const char digit_triples[4001] =
	TRIPLES_B("0") TRIPLES_B("1") TRIPLES_B("2") TRIPLES_B("3") TRIPLES_B("4")
	TRIPLES_B("5") TRIPLES_B("6") TRIPLES_B("7") TRIPLES_B("8") TRIPLES_B("9");

char *
put_decimal(char *p, uint64_t u)
{
	if (u <= UINT32_MAX)
		return put_u32(p, static_cast<uint32_t>(u));
	uint64_t hi = u / 100000000;
	/* Below 10^17, as the fewest digits of a double are, hi is 32 bits: no call. */
	p = hi <= UINT32_MAX ? put_u32(p, static_cast<uint32_t>(hi)) : put_decimal(p, hi);
	return put_digits(p, u - hi * 100000000, 8);
}
