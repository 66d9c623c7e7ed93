#include "cos_series.h"

/*
 * factorial(k) = k! reduced modulo 2^32 and read as a signed 32-bit
 * value.  It is exact up to k = 12, may be negative from 13, and is 0
 * from 34 on, since 34! holds the factor 2 exactly 32 times.  k <= 1
 * gives 1.  The products are unsigned, so the wrap is defined; their
 * order does not matter modulo 2^32.
 */
int32_t
factorial(int32_t k)
{
	if (k >= 34)
		return 0;
	uint32_t f = 1;
	for (int32_t j = k; j > 1; j--)
		f *= static_cast<uint32_t>(j);
	return static_cast<int32_t>(f);
}
