/*
 * The constants of cr_cos, made with MPFR by gen/cos_tables_gen.cpp
 * into cos_tables.cpp, which CTest makes again and compares:
 *   - cos_two_over_pi: 2/pi 2^-128, truncated to 36 words of 64 bits,
 *     the most significant first: 128 zero bits, then 2176 bits of 2/pi;
 *     cos_small_windows[e - 996], for the biased exponents e of
 *     [2^-27, 2^31), the three windows of 64 bits from bit e - 949 on
 *     that cos_window gives;
 *   - cos_pi_quarter: pi/4, truncated to 17 words in the same order;
 *   - cos_steps[n], n < 512: hi + lo = cos(2 pi n / 512) to 2^-106
 *     relative, hi rounded to nearest and lo the rest rounded; k1 + k2 =
 *     K sin(2 pi n / 512), K = 2 pi / 512, with k1 rounded to 27 bits
 *     and k2 the rest rounded, to 2^-80 relative; each is 0 exactly
 *     where its value is;
 *   - cos_c2[0] + cos_c2[1], cos_c4, cos_c6: the coefficients of w^2,
 *     w^4, w^6 in cos(K w) - 1; cos_s2, cos_s4, cos_s6 those in
 *     sin(K w) / (K w) - 1; each rounded to nearest.
 */
#ifndef COS_TABLES_H
#define COS_TABLES_H

#include <stdint.h>

struct cos_step {
	double hi, lo, k1, k2;
};

extern const uint64_t cos_two_over_pi[36];
extern const uint64_t cos_small_windows[58][3];
extern const uint64_t cos_pi_quarter[17];
extern const double cos_c2[2];
extern const double cos_c4, cos_c6, cos_s2, cos_s4, cos_s6;
extern const cos_step cos_steps[512];

/* The 64 bits of the 128 of hi and lo from bit s < 64 on, from the top. */
inline uint64_t
cos_join(uint64_t hi, uint64_t lo, unsigned s)
{
	return hi << s | lo >> 1 >> (63 - s);
}

/*
 * The 64 bits of cos_two_over_pi from bit i on, bit 0 being the top of
 * its first word: the top 64 bits of the fraction of 2^(i - 128) 2/pi.
 * i + 64 < 36 * 64.
 */
inline uint64_t
cos_window(unsigned i)
{
	return cos_join(cos_two_over_pi[i >> 6], cos_two_over_pi[(i >> 6) + 1], i & 63);
}

#endif
