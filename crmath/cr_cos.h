/*
 * cr_cos(x): cos x rounded to nearest (ties to even), for every double
 * x, with the same bits on every IEEE 754 double build: no libm, no
 * long double, each operation rounded on its own.
 *   - +-0, and every |x| < 2^-27, give 1;
 *   - +-inf give the quiet NaN 0x7ff8000000000000 (sign bit clear);
 *   - a NaN gives itself, quiet: its sign and payload kept, the quiet
 *     bit set.
 * cos is even, and |cos x| >= 2^-62 for every other double.
 */
#ifndef CR_COS_H
#define CR_COS_H

double cr_cos(double x);

#endif
