// What the unit tests of the text layer share: messages that show bytes
// and doubles, the C runtime's own text to compare with, generators of
// values, and the checks of a line put into room of every size.
//
// format_line and read_real are compared with this C library's snprintf
// and strtod, which the program's are only on glibc.  With MinGW the
// test's own (C++) headers switch snprintf to MinGW's, while number_text
// is msvcrt's there, and nothing more: the case tables and folders pin
// that text.  put_line and the number texts are compared on every
// platform with the C runtime's own text (runtime_text, below).
#ifndef TEXT_TEST_H
#define TEXT_TEST_H

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <ftw.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "doubles.h"
#include "format_line.h"
#include "number_text.h"


using namespace std::string_literals;

using namespace std::string_literals;

// Text with the bytes outside printable ASCII escaped, for messages.
inline std::string
shown(const char *s, std::size_t n)
{
	static const char hex[] = "0123456789abcdef";
	std::string t = "\"";
	for (std::size_t i = 0; i < n; i++) {
		unsigned char c = static_cast<unsigned char>(s[i]);
		if (c == '"' || c == '\\')
			t += {'\\', static_cast<char>(c)};
		else if (c >= 0x20 && c < 0x7f)
			t += static_cast<char>(c);
		else
			t += {'\\', 'x', hex[c >> 4], hex[c & 15]};
	}
	return t + "\"";
}

inline std::string
shown(const std::string &s)
{
	return shown(s.data(), s.size());
}

inline std::string
described(double v)
{
	char buf[64];
	std::snprintf(buf, sizeof buf, "%a (%.17g)", v, v);
	return buf;
}

// The text of the C runtime that the program prints with: snprintf's on
// glibc.  On Windows the C++ headers switch a test's snprintf to
// MinGW's, whose text is not msvcrt's; format_line is msvcrt's
// vsnprintf there, and nothing more.
template <typename... A>
std::string
runtime_text(const char *fmt, A... args)
{
	static char buf[text_line_max];
#ifdef _WIN32
	int n = format_line(buf, sizeof buf, fmt, args...);
#else
	int n = std::snprintf(buf, sizeof buf, fmt, args...);
#endif
	if (n < 0 || n >= text_line_max)
		return "(no text: " + std::to_string(n) + ")";
	return std::string(buf, static_cast<std::size_t>(n));
}

inline std::string
precision_name(const ::testing::TestParamInfo<int> &info)
{
	char buf[16];
	std::snprintf(buf, sizeof buf, "p%d", info.param);
	return buf;
}

// A double of mixed kinds: any bit pattern, the program's range, near a
// tie, or a special value.
class Values {
public:
	explicit Values(std::uint64_t seed) : rng_(seed) {}

	double any_bits() { return from_bits(rng_()); }

	double uniform() { return std::uniform_real_distribution<double>(-10.0, 10.0)(rng_); }

	// An exact binary tie at the p-th decimal place: an odd multiple
	// of 2^-(p+1), of up to 53 bits, either sign.
	double tie(int p)
	{
		int width = 1 + static_cast<int>(rng_() % 53);
		std::uint64_t m = (rng_() >> (64 - width)) | 1;
		double v = std::ldexp(static_cast<double>(m), -(p + 1));
		return rng_() % 2 ? -v : v;
	}

	// The double nearest a decimal tie (k + 1/2) 10^-p, such as 0.0005.
	double decimal_tie(int p)
	{
		double k = static_cast<double>(rng_() % 100000);
		double v = (2 * k + 1) / (2 * std::pow(10.0, p));
		return rng_() % 2 ? -v : v;
	}

	double neighbour(double v)
	{
		return std::nextafter(v, rng_() % 2 ? inf : -inf);
	}

	double subnormal() { return from_bits((rng_() & 0x800fffffffffffffu)); }

	// A double of a binary exponent from -140 to 64, either sign: a
	// power of two, or a significand whose last bits are zeros, so that
	// the fraction's last bit 2^-k takes every place from 2^0 to past
	// the fast path's 2^-128, and the integer part reaches 2^63.
	double binade()
	{
		int e = static_cast<int>(rng_() % 205) - 140;
		unsigned zeros = rng_() % 4 == 0 ? 52 : static_cast<unsigned>(rng_() % 53);
		std::uint64_t m = ((rng_() >> 11) | std::uint64_t{1} << 52) >> zeros << zeros;
		double v = std::ldexp(static_cast<double>(m), e - 52);
		return rng_() % 2 ? -v : v;
	}

	double huge()
	{
		return std::uniform_real_distribution<double>(1e300, DBL_MAX)(rng_) *
		    (rng_() % 2 ? -1 : 1);
	}

	// A NaN of either sign, quiet or signalling, with a payload.
	double nan()
	{
		std::uint64_t payload = rng_() & 0x000fffffffffffffu;
		if (payload == 0)
			payload = 1;
		return from_bits(0x7ff0000000000000u | payload | (rng_() & 0x8000000000000000u));
	}

	double mixed()
	{
		switch (rng_() % 8) {
		case 0:
		case 1:
			return any_bits();
		case 2:
		case 3:
			return uniform();
		case 4:
			return tie(pick_precision());
		case 5:
			return neighbour(tie(pick_precision()));
		case 6:
			return decimal_tie(pick_precision());
		default:
			return special();
		}
	}

	double special()
	{
		static const double fixed[] = {0.0, -0.0, inf, -inf, DBL_MAX, -DBL_MAX, DBL_MIN,
		    -DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, 1e300, -1e300};
		switch (rng_() % 4) {
		case 0:
			return fixed[rng_() % std::size(fixed)];
		case 1:
			return subnormal();
		case 2:
			return huge();
		default:
			return nan();
		}
	}

	// Uniform over a range of the program's or past the fast path's:
	// [-1, 1], [-1e6, 1e6] or [-2^64, 2^64].
	double wide_uniform()
	{
		static const double bound[] = {1.0, 1e6, 0x1p64};
		double b = bound[rng_() % 3];
		return std::uniform_real_distribution<double>(-b, b)(rng_);
	}

	// Within 8 doubles of 2^63, where the fast path ends, either sign;
	// or, one time in eight, at most 8 below DBL_MAX.
	double edge()
	{
		bool two63 = rng_() % 8 != 0;
		double v = two63 ? 0x1p63 : DBL_MAX;
		int steps = static_cast<int>(rng_() % 17) - 8;
		if (!two63 && steps > 0)
			steps = -steps;
		for (; steps != 0; steps += steps < 0 ? 1 : -1)
			v = std::nextafter(v, steps < 0 ? 0.0 : inf);
		return rng_() % 2 ? -v : v;
	}

	// A double of every kind that the fixed-point writers meet: any
	// bits; uniform in [-10, 10] or a wider range; an exact tie at the
	// 3rd, 6th or 12th decimal, the double nearest a decimal tie there,
	// a 2^-k boundary, or a neighbour of one; near 2^63 or DBL_MAX;
	// zeros, infinities, NaN, subnormals.  Magnitudes of 10^22 and more
	// are few, 2 in 100: they are the C library's, and slow in it.
	double any()
	{
		static const int p[] = {3, 6, 12};
		switch (rng_() % 64) {
		case 0:
			return any_bits();
		case 1:
			return rng_() % 2 ? huge() : edge();
		case 2:
		case 3:
		case 4:
			return special();
		case 5:
		case 6:
		case 7:
			return edge();
		}
		switch (rng_() % 8) {
		case 0:
			return uniform();
		case 1:
			return wide_uniform();
		case 2:
			return tie(p[rng_() % 3]);
		case 3:
			return decimal_tie(p[rng_() % 3]);
		case 4:
			return binade();
		case 5:
			return neighbour(tie(p[rng_() % 3]));
		case 6:
			return neighbour(decimal_tie(p[rng_() % 3]));
		default:
			return neighbour(binade());
		}
	}

	int pick_precision()
	{
		static const int p[] = {0, 3, 6, 12};
		return p[rng_() % 4];
	}

	int any_int()
	{
		switch (rng_() % 4) {
		case 0:
			return rng_() % 2 ? INT_MIN + static_cast<int>(rng_() % 3) :
			    INT_MAX - static_cast<int>(rng_() % 3);
		case 1:
			return static_cast<int>(rng_() % 2001) - 1000;
		default:
			return static_cast<int>(static_cast<std::uint32_t>(rng_()));
		}
	}

	std::mt19937_64 &rng() { return rng_; }

private:
	std::mt19937_64 rng_;
};


#ifdef __GLIBC__
inline std::string
described(long double v)
{
	char buf[64];
	std::snprintf(buf, sizeof buf, "%La", v);
	return buf;
}

inline std::string
described(int v)
{
	return std::to_string(v);
}

inline std::string
described(long v)
{
	return std::to_string(v);
}

inline std::string
described(const char *s)
{
	return shown(s, std::strlen(s));
}
// format_line against snprintf.
constexpr std::size_t text_max = 8192;

// The format and the arguments, for messages.
template <typename... A>
std::string
call(const char *fmt, A... args)
{
	std::ostringstream os;
	os << "format " << described(fmt) << ", arguments";
	((os << ' ' << described(args)), ...);
	return os.str();
}

// format_line(fmt, args...) against snprintf: the same length and bytes.
template <typename... A>
::testing::AssertionResult
same_text(const char *fmt, A... args)
{
	static char want[text_max], got[text_max];
	int wn = std::snprintf(want, sizeof want, fmt, args...);
	int gn = format_line(got, sizeof got, fmt, args...);
	// -1 is an invalid format, which both refuse.
	if (wn == gn && (wn < 0 || (static_cast<std::size_t>(wn) < text_max &&
	    std::memcmp(want, got, static_cast<std::size_t>(wn) + 1) == 0)))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << call(fmt, args...) << "\n  snprintf:    " << wn
	    << ' ' << described(want) << "\n  format_line: " << gn << ' ' << described(got);
}

// The same at every precision the program prints, and at 0.
inline ::testing::AssertionResult
same_at_each_precision(double v)
{
	if (auto r = same_text("%.3lf", v); !r)
		return r;
	if (auto r = same_text("%lf", v); !r)
		return r;
	if (auto r = same_text("%.12lf", v); !r)
		return r;
	return same_text("%.0f", v);
}

// The result and trace lines.
inline ::testing::AssertionResult
same_lines(int i, double x, double y)
{
	if (auto r = same_text("Case %d: cos(%.3lf) = %.12lf\n", i, x, y); !r)
		return r;
	if (auto r = same_text("Detla: %lf\n", x); !r)
		return r;
	if (auto r = same_text("CosN: %lf\n", y); !r)
		return r;
	return same_text("CosNMinus1: %lf\n", x);
}

#endif


// Values drawn for each writer: under Wine, where every line is
// msvcrt's and only the assembly around it is the program's, fewer.
#ifdef _WIN32
constexpr int property_count = 200000;
#else
constexpr int property_count = 1000000;
#endif

constexpr std::size_t guard = 8;
constexpr char fill = 0x7f;

inline bool
is_fill(char c)
{
	return c == fill;
}

// put(buf, size) against want, the whole line: its length, the bytes
// that snprintf leaves in size bytes (want cut to size - 1 and a NUL;
// nothing for size 0), nothing written in the guard bytes around the
// buffer, and, unless size is at least the line's length + 16, nothing
// past the NUL.
template <typename Put>
::testing::AssertionResult
cut_as_snprintf(const std::string &want, std::size_t size, Put put)
{
	static char buf[guard + text_line_max + guard];
	std::size_t span = guard + size + guard;
	std::memset(buf, fill, span);
	int n = put(buf + guard, size);
	const char *p = buf + guard;
	std::size_t cut = size == 0 ? 0 : std::min(want.size(), size - 1);
	bool same = n == static_cast<int>(want.size()) && std::memcmp(p, want.data(), cut) == 0 &&
	    (size == 0 || p[cut] == '\0');
	std::size_t from = size == 0 ? guard : size < want.size() + 16 ? guard + cut + 1 : guard + size;
	if (same && std::all_of(buf, buf + guard, is_fill) &&
	    std::all_of(buf + from, buf + span, is_fill))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "size " << size << ": " << n << ' '
	    << shown(buf, span) << " (with " << guard << " guard bytes each side)\n  want "
	    << want.size() << ' ' << shown(want);
}

// The longest line that the fast path writes: a result line with
// INT_MIN and two values below 2^63 in magnitude, 84 bytes.
constexpr std::size_t fast_line_max = 96;

// put at every room size from 0 to 17 past the line for every 64th
// value k; for the others at the output's full room, at the line's
// length with its NUL and without, and at one size below.  A longer
// line than the fast path writes is vsnprintf's, and only the full
// room and one size below are tried.
template <typename Put>
::testing::AssertionResult
cut_at_sizes(const std::string &want, Put put, int k, std::mt19937_64 &rng)
{
	std::size_t n = want.size();
	if (n > fast_line_max) {
		for (std::size_t size : {std::size_t{text_line_max}, static_cast<std::size_t>(rng() % (n + 1))})
			if (auto r = cut_as_snprintf(want, size, put); !r)
				return r;
		return ::testing::AssertionSuccess();
	}
	if (k % 64 == 0) {
		for (std::size_t size = 0; size <= n + 17; size++)
			if (auto r = cut_as_snprintf(want, size, put); !r)
				return r;
		return ::testing::AssertionSuccess();
	}
	for (std::size_t size : {std::size_t{text_line_max}, n + 1, n,
	         static_cast<std::size_t>(rng() % (n + 1))})
		if (auto r = cut_as_snprintf(want, size, put); !r)
			return r;
	return ::testing::AssertionSuccess();
}

// check() in each rounding mode but the nearest, 2000 times each, with
// the text's state looked at anew in each mode: the first failure, with
// its mode.  Rounding to nearest is set again before it returns.
template <typename Check>
::testing::AssertionResult
in_other_rounding_modes(Check check)
{
	::testing::AssertionResult r = ::testing::AssertionSuccess();

	for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
		if (std::fesetround(mode) != 0) {
			r = ::testing::AssertionFailure() << "fesetround(" << mode << ") failed";
			break;
		}
		text_begin_batch();
		for (int i = 0; i < 2000 && r; i++)
			if (auto c = check(); !c)
				r = ::testing::AssertionFailure() << "rounding mode " << mode << ": "
				    << c.message();
		if (!r)
			break;
	}
	std::fesetround(FE_TONEAREST);
	text_begin_batch();
	return r;
}

#endif
