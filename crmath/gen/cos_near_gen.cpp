/*
 * Writes tests/unit/cos_near_table.h on standard output: in each binade
 * [2^e, 2^(e+1)), 0 <= e <= 1023, the 10 doubles x nearest a multiple
 * of pi/2, nearest first, each with cos x rounded to nearest by MPFR.
 *
 * x = m 2^(e-52), 2^52 <= m < 2^53, is (pi/2) |m c - k| from k pi/2,
 * c = 2^(e-52) 2/pi, so the nearest are the m of least ||m g||, g =
 * frac(c), ||.|| the distance to the nearest integer.  g is taken as
 * G / 2^P, P = 256, truncated: off by less than 2^-203 at m < 2^53.
 * The continued fraction of g gives consecutive convergents p0/q0,
 * p1/q1 with q0 <= 2^53 < q1, and (q0, q0 g - p0), (q1, q1 g - p1) are
 * a basis (determinant +-1) of the lattice of the (m, m g - i), m and i
 * integers.  So each m with |m g - i| <= d is a q0 + b q1, integers
 * a, b; by Cramer's rule |b| <= q0 d + m |q0 g - p0| < 2^53 d + 1, and
 * for each b the a that keep |a (q0 g - p0) + b (q1 g - p1)| <= d and
 * m in [2^52, 2^53) form an interval.  d starts at 8 2^-52 and doubles
 * until 10 are found.  For e <= 12 the 10 are found again by trying
 * the 41 m nearest each k pi/2 in the binade, and the two must agree.
 *
 * Then cos_midway_table: the doubles of [2^-27, 2^-22) whose cosine
 * lies nearest a midpoint between two doubles, from cos x = 1 - x^2/2
 * + x^4/24 - ...: with x = m 2^(e-52), 1 - x^2/2 is the midpoint
 * 1 - c 2^-54, c odd, when m^2 = c 2^(51-2e), and for each c the m
 * nearest its root are within about 2^-51 ulp of it, the x^4/24 term
 * aside: far harder to round than any larger x.
 *   cos_near_gen > cos_near_table.h
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include <gmpxx.h>
#include <mpfr.h>

namespace {

const int binades = 1024, each = 10, checked = 12;
const unsigned long P = 256;

struct found {
	mpz_class dist;	/* ||m g|| 2^P */
	uint64_t m;
};

bool
nearer(const found &a, const found &b)
{
	return a.dist < b.dist;
}

void
fail_binade(const char *what, int e)
{
	fprintf(stderr, "cos_near_gen: %s in binade %d\n", what, e);
	exit(1);
}

/* floor(v 2^s) for v = 2^(e-52) 2/pi. */
mpz_class
scaled_two_over_pi(int e, unsigned long s)
{
	mpfr_t v;
	mpz_class z;

	mpfr_init2(v, static_cast<mpfr_prec_t>(e + static_cast<int>(s) + 256));
	mpfr_const_pi(v, MPFR_RNDN);
	mpfr_ui_div(v, 2, v, MPFR_RNDN);
	mpfr_mul_2si(v, v, e - 52 + static_cast<long>(s), MPFR_RNDN);
	mpfr_get_z(z.get_mpz_t(), v, MPFR_RNDD);
	mpfr_clear(v);
	return z;
}

mpz_class
distance(const mpz_class &G, uint64_t m, const mpz_class &one)
{
	mpz_class r = mpz_class(static_cast<unsigned long>(m)) * G % one;
	mpz_class s = one - r;
	return r < s ? r : s;
}

mpz_class
floor_div(const mpz_class &a, const mpz_class &b)
{
	mpz_class q;
	mpz_fdiv_q(q.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
	return q;
}

mpz_class
ceil_div(const mpz_class &a, const mpz_class &b)
{
	mpz_class q;
	mpz_cdiv_q(q.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
	return q;
}

/* The a with lo <= a e1 + b e2 <= hi, e1 != 0. */
void
bounds(const mpz_class &lo, const mpz_class &hi, const mpz_class &e1, const mpz_class &rest,
    mpz_class *amin, mpz_class *amax)
{
	if (e1 > 0) {
		*amin = ceil_div(lo - rest, e1);
		*amax = floor_div(hi - rest, e1);
	} else {
		*amin = ceil_div(hi - rest, e1);
		*amax = floor_div(lo - rest, e1);
	}
}

/* The 10 nearest in binade e, by the lattice of the continued fraction. */
std::vector<found>
by_lattice(int e, const mpz_class &G, const mpz_class &one)
{
	const mpz_class low = mpz_class(1) << 52, high = mpz_class(1) << 53;
	/* Convergents of G / one = [0; a1, a2, ...], from 1/0 and 0/1. */
	mpz_class p0 = 1, q0 = 0, p1 = 0, q1 = 1, num = G, den = one;
	while (q1 <= high) {
		if (num == 0)
			fail_binade("the continued fraction ends", e);
		mpz_class a = den / num, t = den - a * num;
		den = num;
		num = t;
		mpz_class p = a * p1 + p0, q = a * q1 + q0;
		p0 = p1;
		q0 = q1;
		p1 = p;
		q1 = q;
	}
	mpz_class e0 = q0 * G - p0 * one, e1 = q1 * G - p1 * one;
	std::vector<found> all;
	for (mpz_class d = mpz_class(8) << (P - 52);; d *= 2) {
		all.clear();
		mpz_class B = (d << 53) / one + 1;
		for (mpz_class b = -B; b <= B; b++) {
			mpz_class amin, amax, mmin, mmax;
			bounds(-d, d, e0, b * e1, &amin, &amax);
			mmin = ceil_div(low - b * q1, q0);
			mmax = floor_div(high - 1 - b * q1, q0);
			amin = std::max(amin, mmin);
			amax = std::min(amax, mmax);
			for (mpz_class a = amin; a <= amax; a++) {
				mpz_class m = a * q0 + b * q1;
				uint64_t mm = m.get_ui();
				all.push_back(found{distance(G, mm, one), mm});
			}
		}
		if (all.size() >= each)
			break;
	}
	std::sort(all.begin(), all.end(), nearer);
	all.resize(each);
	return all;
}

/* The 10 nearest in binade e, from the m nearest each k pi/2. */
std::vector<found>
by_trying(int e, const mpz_class &G, const mpz_class &one)
{
	std::vector<found> all;
	/* k pi/2 = m 2^(e-52) at m = k 2^(52-e) pi/2 = k / c. */
	mpz_class c_scaled = scaled_two_over_pi(e, P);	/* c 2^P */
	for (unsigned long k = 1;; k++) {
		mpz_class m = (mpz_class(k) * one * one / c_scaled + one / 2) / one;
		if (m - 20 >= mpz_class(1) << 53)
			break;
		for (long j = -20; j <= 20; j++) {
			mpz_class mj = m + j;
			if (mj >= mpz_class(1) << 52 && mj < mpz_class(1) << 53)
				all.push_back(found{distance(G, mj.get_ui(), one), mj.get_ui()});
		}
	}
	std::sort(all.begin(), all.end(), nearer);
	all.erase(std::unique(all.begin(), all.end(),
	    [](const found &a, const found &b) { return a.m == b.m; }), all.end());
	all.resize(each);
	return all;
}

uint64_t
bits_of(double v)
{
	uint64_t b;
	memcpy(&b, &v, sizeof b);
	return b;
}

/* x and cos x, rounded to nearest, as a line of the table. */
void
put_case(mpfr_t x, mpfr_t y)
{
	mpfr_cos(y, x, MPFR_RNDN);
	printf("\t{0x%016llxu, 0x%016llxu},\n", static_cast<unsigned long long>(bits_of(mpfr_get_d(x, MPFR_RNDN))),
	    static_cast<unsigned long long>(bits_of(mpfr_get_d(y, MPFR_RNDN))));
}

/* The table of the x whose 1 - x^2/2 is nearest a midpoint. */
void
put_midway(mpfr_t x, mpfr_t y)
{
	const mpz_class low = mpz_class(1) << 52, high = mpz_class(1) << 53;
	std::vector<uint64_t> ms;
	std::vector<int> es;

	for (int e = -27; e < -22; e++)
		for (unsigned long c = 1;; c += 2) {
			mpz_class t = mpz_class(c) << static_cast<unsigned long>(51 - 2 * e), m;
			mpz_sqrt(m.get_mpz_t(), t.get_mpz_t());
			if ((m + 1) * (m + 1) - t < t - m * m)
				m++;
			if (m >= high)
				break;
			if (m >= low) {
				ms.push_back(m.get_ui());
				es.push_back(e);
			}
		}
	printf("const cos_near cos_midway_table[%zu] = {\n", ms.size());
	for (size_t i = 0; i < ms.size(); i++) {
		mpfr_set_ui_2exp(x, static_cast<unsigned long>(ms[i]), es[i] - 52, MPFR_RNDN);
		put_case(x, y);
	}
	printf("};\n");
}

}

int
main()
{
	const mpz_class one = mpz_class(1) << P;
	mpfr_t x, y, least;
	uint64_t least_x = 0;
	int least_e = 0;

	mpfr_init2(x, 53);
	mpfr_init2(y, 53);
	mpfr_init2(least, 64);
	mpfr_set_inf(least, 1);
	printf("// Made by crmath/gen/cos_near_gen.cpp with MPFR; CTest makes it again and compares.\n");
	printf("// In each binade [2^e, 2^(e+1)), 0 <= e <= 1023, the %d doubles x nearest a\n", each);
	printf("// multiple of pi/2, nearest first: the bits of x and of cos x rounded to nearest.\n");
	printf("// Then the doubles of [2^-27, 2^-22) whose cosine lies nearest a midpoint.\n");
	std::vector<found> table[binades];
	for (int e = 0; e < binades; e++) {
		mpz_class G = scaled_two_over_pi(e, P) % one;
		table[e] = by_lattice(e, G, one);
		if (e <= checked) {
			std::vector<found> again = by_trying(e, G, one);
			for (size_t i = 0; i < each; i++)
				if (again[i].m != table[e][i].m)
					fail_binade("the two ways differ", e);
		}
		/* |x - k pi/2| = (pi/2) dist 2^-P */
		mpfr_t r;
		mpfr_init2(r, 64);
		mpfr_set_z(r, table[e][0].dist.get_mpz_t(), MPFR_RNDN);
		mpfr_div_2ui(r, r, P, MPFR_RNDN);
		mpfr_t half_pi;
		mpfr_init2(half_pi, 64);
		mpfr_const_pi(half_pi, MPFR_RNDN);
		mpfr_div_2ui(half_pi, half_pi, 1, MPFR_RNDN);
		mpfr_mul(r, r, half_pi, MPFR_RNDN);
		if (mpfr_cmp(r, least) < 0) {
			mpfr_set(least, r, MPFR_RNDN);
			least_x = table[e][0].m;
			least_e = e;
		}
		mpfr_clears(r, half_pi, static_cast<mpfr_ptr>(nullptr));
	}
	mpfr_exp_t le;
	double lm = mpfr_get_d_2exp(&le, least, MPFR_RNDN);
	printf("// The nearest of all: x = %llu 2^%ld, %.4f 2^%ld from a multiple of pi/2.\n",
	    static_cast<unsigned long long>(least_x), static_cast<long>(least_e) - 52, 2 * lm, static_cast<long>(le) - 1);
	printf("#include <stdint.h>\n\n");
	printf("struct cos_near {\n\tuint64_t x, cos;\n};\n\n");
	printf("const cos_near cos_near_table[%d] = {\n", binades * each);
	for (int e = 0; e < binades; e++)
		for (const found &f : table[e]) {
			mpfr_set_ui_2exp(x, static_cast<unsigned long>(f.m), e - 52, MPFR_RNDN);
			put_case(x, y);
		}
	printf("};\n\n");
	put_midway(x, y);
	mpfr_clears(x, y, least, static_cast<mpfr_ptr>(nullptr));
	return 0;
}
