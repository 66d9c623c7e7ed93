// The shortest writer beside std::to_chars, for callgrind and a peak:
//   round_trip_bench round_trip|to_chars N [SEED]
// writes N random bit patterns (finite ones; a NaN or infinity is drawn
// again) in their fewest round-trip digits into one buffer and prints
// the bytes written, so that nothing is left out.  The same draws cost
// the same in either mode: callgrind's difference of two runs, over N,
// is the difference a number, and a run with N = 0 the base.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "round_trip.h"

int
main(int argc, char **argv)
{
	if (argc < 3) {
		std::fprintf(stderr, "usage: %s round_trip|to_chars N [SEED]\n", argv[0]);
		return 2;
	}
	bool ours = std::strcmp(argv[1], "round_trip") == 0;
	std::uint64_t n = std::strtoull(argv[2], nullptr, 10), bytes = 0;
	std::mt19937_64 rng(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
	static char buf[1 << 16];
	std::size_t at = 0;

	for (std::uint64_t i = 0; i < n; i++) {
		std::uint64_t b;
		do
			b = rng();
		while ((b >> 52 & 0x7ff) == 0x7ff);
		double v;
		std::memcpy(&v, &b, sizeof v);
		if (at > sizeof buf - round_trip_max)
			at = 0;
		int len = ours ? put_round_trip(buf + at, v) :
		    static_cast<int>(std::to_chars(buf + at, buf + at + round_trip_max, v).ptr - (buf + at));
		at += static_cast<std::size_t>(len);
		bytes += static_cast<std::uint64_t>(len);
	}
	std::printf("%llu bytes\n", static_cast<unsigned long long>(bytes));
	return 0;
}
