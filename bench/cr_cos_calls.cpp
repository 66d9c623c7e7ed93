// Calls cr_cos on n doubles spread evenly at random over [lo, hi], for
// callgrind to count (cr_cos_count.sh):  cr_cos_calls LO HI N
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cr_cos.h"

int
main(int argc, char **argv)
{
	if (argc != 4) {
		std::fprintf(stderr, "usage: cr_cos_calls LO HI N\n");
		return 2;
	}
	double lo = std::atof(argv[1]), hi = std::atof(argv[2]);
	std::vector<double> x(std::strtoul(argv[3], nullptr, 10));
	std::uint64_t s = 12345;
	for (double &v : x) {
		s = s * 6364136223846793005u + 1442695040888963407u;
		v = lo + (hi - lo) * (static_cast<double>(s >> 11) / 9007199254740992.0);
	}
	double sum = 0;
	for (double v : x)
		sum += cr_cos(v);
	std::printf("%.17g\n", sum);
	return 0;
}
