/*
 * Writes crmath/cos_tables.cpp, the constants of cr_cos, on standard
 * output, from MPFR:
 *   - the bits of 2/pi after 128 zero bits, in 64-bit words, and the
 *     three words from bit E + 126 on for each exponent E of |x| in
 *     [2^-27, 2^31);
 *   - the bits of pi/4, in 64-bit words;
 *   - for each n < 512, cos(2 pi n / 512) as a pair of doubles, and
 *     K sin(2 pi n / 512), K = 2 pi / 512, as a double of 27 bits and
 *     a double;
 *   - the Taylor coefficients of cos(K w) - 1 and sin(K w) / (K w) - 1
 *     in w, rounded to double, the first also as a pair.
 * Each word is of floor(v 2^(64 n)) for its value v, taken at two
 * precisions that must agree; each double is rounded to nearest from
 * 400 bits, and written in a text that reads back as it.
 *   cos_tables_gen > cos_tables.cpp
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gmp.h>
#include <mpfr.h>

namespace {

const int pad_words = 2, two_over_pi_words = 36, pi_quarter_words = 17, steps = 512;
const mpfr_prec_t work = 400;

void
refuse(const char *what)
{
	fprintf(stderr, "cos_tables_gen: %s\n", what);
	exit(1);
}

/* The n words of floor(v 2^(64 n)), v in [0, 1) made by f at precision p. */
void
words_at(void (*f)(mpfr_t), mpfr_prec_t p, int n, unsigned long long *w)
{
	mpfr_t v;
	mpz_t z;
	size_t count;

	mpfr_init2(v, p);
	mpz_init(z);
	f(v);
	mpfr_mul_2ui(v, v, static_cast<unsigned long>(64 * n), MPFR_RNDN);
	mpfr_get_z(z, v, MPFR_RNDD);
	memset(w, 0, sizeof *w * static_cast<size_t>(n));
	if (mpz_sizeinbase(z, 2) > static_cast<size_t>(64 * n))
		refuse("a value is not below 1");
	mpz_export(w, &count, 1, sizeof *w, 0, 0, z);
	/* Fewer words when the top ones are zero: move them down. */
	memmove(w + (n - static_cast<int>(count)), w, sizeof *w * count);
	memset(w, 0, sizeof *w * (static_cast<size_t>(n) - count));
	mpz_clear(z);
	mpfr_clear(v);
}

/* The words as words_at makes them, which 64 more bits must not change. */
void
words(void (*f)(mpfr_t), int n, unsigned long long *w)
{
	unsigned long long more[64];
	mpfr_prec_t p = 64 * n + 128;

	words_at(f, p, n, w);
	words_at(f, p + 64, n, more);
	if (memcmp(w, more, sizeof *w * static_cast<size_t>(n)) != 0)
		refuse("the bits differ between two precisions");
}

void
two_over_pi_shifted(mpfr_t v)
{
	mpfr_t pi;

	mpfr_init2(pi, mpfr_get_prec(v) + 16);
	mpfr_const_pi(pi, MPFR_RNDN);
	mpfr_ui_div(v, 2, pi, MPFR_RNDN);
	mpfr_div_2ui(v, v, 64 * pad_words, MPFR_RNDN);
	mpfr_clear(pi);
}

void
pi_quarter(mpfr_t v)
{
	mpfr_const_pi(v, MPFR_RNDN);
	mpfr_div_2ui(v, v, 2, MPFR_RNDN);
}

/* The 64 bits of the words w from bit i on, from the top of w[0]. */
unsigned long long
window(const unsigned long long *w, int i)
{
	int k = i / 64, s = i % 64;

	return s == 0 ? w[k] : w[k] << s | w[k + 1] >> (64 - s);
}

/* The windows of 2/pi for the biased exponents from 996 to 1053. */
void
put_windows(const unsigned long long *w)
{
	printf("const uint64_t cos_small_windows[58][3] = {\n");
	for (int e = 996; e <= 1053; e++)
		printf("\t{0x%016llxu, 0x%016llxu, 0x%016llxu},\n", window(w, e - 949), window(w, e - 949 + 64),
		    window(w, e - 949 + 128));
	printf("};\n\n");
}

void
put_words(const char *name, const unsigned long long *w, int n)
{
	printf("const uint64_t %s[%d] = {", name, n);
	for (int i = 0; i < n; i++)
		printf("%s0x%016llxu,", i % 3 == 0 ? "\n\t" : " ", w[i]);
	printf("\n};\n\n");
}

/* v rounded to double, in a text that reads back as it; +0 for any zero. */
void
put_double(const mpfr_t v)
{
	char text[40];
	double d = mpfr_get_d(v, MPFR_RNDN);

	if (d == 0)
		d = 0;
	snprintf(text, sizeof text, "%.17g", d);
	if (strtod(text, nullptr) != d)
		refuse("a double does not read back");
	fputs(text, stdout);
}

/* d = v rounded to p bits; v -= d, exactly. */
void
take(mpfr_t d, mpfr_t v)
{
	mpfr_set(d, v, MPFR_RNDN);
	mpfr_sub(v, v, d, MPFR_RNDN);
}

/* The coefficient of w^(2 j) in cos(K w) - 1 (odd = 0) or sin(K w) / (K w) - 1 (odd = 1). */
void
taylor(mpfr_t c, const mpfr_t k, int j, int odd)
{
	mpfr_pow_ui(c, k, static_cast<unsigned long>(2 * j), MPFR_RNDN);
	for (int i = 2; i <= 2 * j + odd; i++)
		mpfr_div_ui(c, c, static_cast<unsigned long>(i), MPFR_RNDN);
	if (j % 2 == 1)
		mpfr_neg(c, c, MPFR_RNDN);
}

void
put_coefficients(const mpfr_t k)
{
	mpfr_t c, d;

	mpfr_inits2(work, c, d, static_cast<mpfr_ptr>(nullptr));
	taylor(c, k, 1, 0);
	mpfr_set_prec(d, 53);
	take(d, c);
	printf("const double cos_c2[2] = {");
	put_double(d);
	printf(", ");
	put_double(c);
	printf("};\n");
	const char *names[] = {"cos_c4", "cos_c6", "cos_s2", "cos_s4", "cos_s6"};
	const int j[] = {2, 3, 1, 2, 3}, odd[] = {0, 0, 1, 1, 1};
	for (int i = 0; i < 5; i++) {
		mpfr_set_prec(c, work);
		taylor(c, k, j[i], odd[i]);
		printf("const double %s = ", names[i]);
		put_double(c);
		printf(";\n");
	}
	printf("\n");
	mpfr_clears(c, d, static_cast<mpfr_ptr>(nullptr));
}

void
put_steps(const mpfr_t k)
{
	mpfr_t s, c, ks, hi, k1;

	mpfr_inits2(work, s, c, ks, static_cast<mpfr_ptr>(nullptr));
	mpfr_init2(hi, 53);
	mpfr_init2(k1, 27);
	printf("const cos_step cos_steps[%d] = {\n", steps);
	for (int n = 0; n < steps; n++) {
		mpfr_set_ui(s, static_cast<unsigned long>(n), MPFR_RNDN);
		mpfr_cosu(c, s, steps, MPFR_RNDN);
		mpfr_sinu(s, s, steps, MPFR_RNDN);
		mpfr_mul(ks, s, k, MPFR_RNDN);
		printf("\t{");
		take(hi, c);
		put_double(hi);
		printf(", ");
		put_double(c);
		printf(", ");
		take(k1, ks);
		put_double(k1);
		printf(", ");
		put_double(ks);
		printf("},\n");
	}
	printf("};\n");
	mpfr_clears(s, c, ks, hi, k1, static_cast<mpfr_ptr>(nullptr));
}

}

int
main()
{
	unsigned long long w[64];
	mpfr_t k;

	printf("/* Made by gen/cos_tables_gen.cpp from MPFR; CTest makes it again and compares. */\n");
	printf("#include \"cos_tables.h\"\n\n");
	words(two_over_pi_shifted, two_over_pi_words, w);
	put_words("cos_two_over_pi", w, two_over_pi_words);
	put_windows(w);
	words(pi_quarter, pi_quarter_words, w);
	put_words("cos_pi_quarter", w, pi_quarter_words);
	mpfr_init2(k, work);
	mpfr_const_pi(k, MPFR_RNDN);
	mpfr_div_ui(k, k, steps / 2, MPFR_RNDN);
	put_coefficients(k);
	put_steps(k);
	mpfr_clear(k);
	return 0;
}
