#include "cos_series.h"

/*
 * power(x, e) = x^e by e-1 successive multiplications ((x*x)*x)*...,
 * each product rounded to double.  e <= 0 gives 1.0 for every x, NaN
 * included.  Overflow and underflow follow the products: +-inf, +-0.
 * The cost is linear in e.
 */
double
power(double x, int32_t e)
{
	if (e <= 0)
		return 1.0;
	double p = x;
	for (int32_t k = 1; k < e; k++)
		p *= x;
	return p;
}
