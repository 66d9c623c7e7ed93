// The cosine's edge cases: the bits of x and of cos x rounded to nearest,
// as MPFR gives them (mpfr_cos at 53 bits), which cr_cos_mpfr_test
// checks again where MPFR is found; infinities and NaN as cr_cos.h says.
#ifndef CR_COS_CASES_H
#define CR_COS_CASES_H

#include <cstdint>

struct cr_cos_case {
	std::uint64_t x, cos;
};

inline constexpr cr_cos_case cr_cos_edges[] = {
	{0x0000000000000000, 0x3ff0000000000000},	// +0
	{0x0000000000000001, 0x3ff0000000000000},	// the least subnormal
	{0x000fffffffffffff, 0x3ff0000000000000},	// the largest subnormal
	{0x0010000000000000, 0x3ff0000000000000},	// the least normal
	{0x3e3fffffffffffff, 0x3ff0000000000000},	// below 2^-27
	{0x3e40000000000000, 0x3ff0000000000000},	// 2^-27
	{0x3e40000000000001, 0x3ff0000000000000},
	{0x3e46a09e667f3bcc, 0x3ff0000000000000},	// 2^-26.5
	{0x3e50000000000000, 0x3fefffffffffffff},	// 2^-26: 1 - 2^-53
	{0x3ee4f8b588e368f1, 0x3feffffffff920c8},	// 1e-5
	{0x3fe0000000000000, 0x3fec1528065b7d50},	// 0.5
	{0x3fe921fb54442d18, 0x3fe6a09e667f3bcd},	// pi/4
	{0x3ff0000000000000, 0x3fe14a280fb5068c},	// 1
	{0x3ff921fb54442d18, 0x3c91a62633145c07},	// pi/2
	{0x4000000000000000, 0xbfdaa22657537205},	// 2
	{0x4008000000000000, 0xbfefae04be85e5d2},	// 3
	{0x400921fb54442d18, 0xbff0000000000000},	// pi
	{0x4024000000000000, 0xbfead9ac890c6b1f},	// 10
	{0x412e848000000000, 0x3fedf9df9906d32c},	// 1e6
	{0x4330000000000000, 0xbfdf1300d681503f},	// 2^52
	{0x4340000000000000, 0xbfe0e9918bb35aac},	// 2^53
	{0x4480f0cf064dd592, 0x3fe0be2cef01c8f4},	// 1e22
	{0x7fe0000000000000, 0xbfea719f26c232bf},	// 2^1023
	{0x7feffffffffffffe, 0x3fd7ffdfb4c5308f},
	{0x7fefffffffffffff, 0xbfefffe62ecfab75},	// the largest double
};

#endif
