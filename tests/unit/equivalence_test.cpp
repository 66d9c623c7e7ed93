// The carried-term routines against a plain term-by-term evaluation in
// which every power and factorial is formed from scratch: the same bits
// for every x and n, the sign of a NaN included, and the same trace.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cos_series.h"
#include "format_line.h"
#include "number_text.h"
#include "support.h"

namespace {

constexpr int max_n = 2000;

double &
at(std::vector<double> &v, int n)
{
	return v[static_cast<std::size_t>(n)];
}

// plain_sums(x)[n] is the series with n terms beyond the first two,
// each one power(x, e) / factorial(e), for n = 0 .. max_n.  The terms
// are added and subtracted in separate statements, as the series reads.
std::vector<double>
plain_sums(double x)
{
	std::vector<double> sums(max_n + 1);
	double s = 1.0 - power(x, 2) / factorial(2);
	at(sums, 0) = s;
	for (int n = 1; n <= max_n; n += 2) {
		std::int32_t e = 2 * n + 2;
		s += power(x, e) / factorial(e);
		at(sums, n) = s;
		if (n + 1 <= max_n) {
			s -= power(x, e + 2) / factorial(e + 2);
			at(sums, n + 1) = s;
		}
	}
	return sums;
}

struct Argument {
	std::string name;
	double x;
};

void
PrintTo(const Argument &a, std::ostream *os)
{
	*os << a.name << std::hexfloat << " (" << a.x << ")";
}

std::vector<Argument>
arguments()
{
	std::vector<Argument> xs = {{"zero", 0.0}, {"minus_zero", -0.0},
	    {"least_subnormal", 0x1p-1074}, {"minus_least_subnormal", -0x1p-1074},
	    {"least_normal", 0x1p-1022}, {"1em300", 1e-300}, {"1em160", 1e-160}, {"1em5", 1e-5},
	    {"half", 0.5}, {"minus_half", -0.5}, {"one", 1.0}, {"minus_one", -1.0}, {"two", 2.0},
	    {"pi", 3.141592653589793}, {"ten", 10.0}, {"minus_hundred", -100.0}, {"1e10", 1e10},
	    {"1e100", 1e100}, {"1e154", 1e154}, {"1e155", 1e155}, {"1e300", 1e300},
	    {"max", std::numeric_limits<double>::max()}, {"inf", inf}, {"minus_inf", -inf},
	    {"nan", from_bits(0x7ff8000000000000)}, {"minus_nan", from_bits(0xfff8000000000000)},
	    {"nan_payload", from_bits(0x7ff80000000beef1)},
	    {"minus_signalling_nan", from_bits(0xfff4000000000001)}};
	std::mt19937_64 rng(20261222);
	std::uniform_real_distribution<double> near(-4.0, 4.0);
	for (int i = 1; i <= 12; i++) {
		xs.push_back({"near_" + std::to_string(i), near(rng)});
		xs.push_back({"bits_" + std::to_string(i), from_bits(rng())});
	}
	return xs;
}

class Equivalence : public ::testing::TestWithParam<Argument> {};

TEST_P(Equivalence, CosNMatchesPlainSumForEveryN)
{
	double x = GetParam().x;
	std::vector<double> plain = plain_sums(x);
	for (std::int32_t n = -2; n <= max_n; n++) {
		double want = at(plain, n < 0 ? 0 : n);
		ASSERT_EQ(bits(want), bits(cos_N(x, n)))
		    << std::hexfloat << "x = " << x << ", n = " << n;
	}
	// From 17 terms on the plain sum is one fixed NaN, so it holds for
	// every larger n; the carried one must not drift or overflow there.
	for (int n = 17; n <= max_n; n++)
		ASSERT_EQ(bits(at(plain, 17)), bits(at(plain, n))) << "n = " << n;
	for (std::int32_t n : {INT32_MAX, INT32_MAX - 1, 1 << 30, 123456789})
		ASSERT_EQ(bits(at(plain, 17)), bits(cos_N(x, n)))
		    << std::hexfloat << "x = " << x << ", n = " << n;
}

// The text of the C runtime that the program prints with.  On Windows
// the C++ headers switch a test's snprintf to MinGW's, whose text for
// infinities and NaN is not msvcrt's; the program's own format_line is
// msvcrt's vsnprintf there, and nothing more.
template <typename... A>
void
runtime_text(char (&line)[text_line_max], const char *fmt, A... args)
{
#ifdef _WIN32
	format_line(line, sizeof line, fmt, args...);
#else
	std::snprintf(line, sizeof line, fmt, args...);
#endif
}

// The search written out plainly: both partial sums looked up afresh in
// every iteration, from the plain sums.
double
plain_search(double delta, std::vector<double> &plain, std::string &trace)
{
	char line[text_line_max];
	trace = "-------------\n";
	runtime_text(line, "Detla: %lf\n", delta);
	trace += line;
	for (int n = 1;; n++) {
		double c = n == 1 ? 0.0 : at(plain, n);
		double c1 = n <= 2 ? 0.0 : at(plain, n - 1);
		double d = c - c1;
		if (d < 0)
			d = -d;
		runtime_text(line, "CosN: %lf\n", c);
		trace += line;
		runtime_text(line, "CosNMinus1: %lf\n", c1);
		trace += line;
		if (d > delta)
			return c;
		if (d != d)
			return -1.0;
	}
}

TEST_P(Equivalence, CosDeltaMatchesPlainSearch)
{
	double x = GetParam().x;
	std::vector<double> plain = plain_sums(x);
	for (double delta : {-1.0, 0.0, 1e-300, 1e-12, 1e-6, 0.5, 1.0, 2.0, 1e300, inf, -inf,
	         std::numeric_limits<double>::quiet_NaN()}) {
		std::string want_trace;
		double want = plain_search(delta, plain, want_trace), got;
		std::string got_trace = trace_of(x, delta, &got);
		EXPECT_EQ(bits(want), bits(got)) << std::hexfloat << "x = " << x << ", delta = " << delta;
		EXPECT_EQ(want_trace, got_trace) << std::hexfloat << "x = " << x << ", delta = " << delta;
	}
}

INSTANTIATE_TEST_SUITE_P(Arguments, Equivalence, ::testing::ValuesIn(arguments()), CaseName());

}  // namespace
