/*
 * Partial sums of the Maclaurin series of cosine,
 *	cos x = 1 - x^2/2! + x^4/4! - x^6/6! + ...
 * evaluated in IEEE 754 double precision with a 32-bit wrapped factorial.
 */
#ifndef COS_SERIES_H
#define COS_SERIES_H

#include <cstdint>
#include <cstdio>

double power(double x, std::int32_t e);
std::int32_t factorial(std::int32_t k);
double cos_N(double x, std::int32_t n);
double cos_delta(double x, double delta, std::FILE *trace = stdout);

#endif
