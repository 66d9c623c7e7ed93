// Benchmarks: cos_N over term counts, the longest tolerance search, and
// a whole batch through the program's own reading and writing code.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>

#include "batch.h"
#include "batch_harness.h"
#include "cos_series.h"
#include "doubles.h"

namespace {

void
BM_cos_N(benchmark::State &state)
{
	auto n = static_cast<std::int32_t>(state.range(0));
	double x = 0.75;
	for (auto _ : state) {
		benchmark::DoNotOptimize(x);
		benchmark::DoNotOptimize(cos_N(x, n));
	}
}
BENCHMARK(BM_cos_N)->Arg(0)->Arg(8)->Arg(16)->Arg(17)->Arg(1000)->Arg(2147483647);

// x = 1, delta = +inf: nothing exceeds delta, 17 iterations, 36 trace lines.
void
BM_cos_delta_longest(benchmark::State &state)
{
	double x = 1.0, delta = std::numeric_limits<double>::infinity();
	const trace_sink &trace = dropped_trace;
	for (auto _ : state) {
		benchmark::DoNotOptimize(x);
		benchmark::DoNotOptimize(cos_delta(x, delta, &trace));
	}
}
BENCHMARK(BM_cos_delta_longest);

// 100000 cases, type 1 and type 2 mixed, run as the program runs them:
// the case file from a scratch file, the result lines to another, the
// trace to the null device.
void
BM_batch_100000(benchmark::State &state)
{
	constexpr int cases = 100000;
	std::string text = std::to_string(cases) + "\n";
	char line[64];
	for (int i = 0; i < cases; i++) {
		double x = (i % 200 - 100) / 25.0;
		if (i % 4 == 3)
			std::snprintf(line, sizeof line, "2 %.2f %g\n", x, i % 8 == 3 ? 1e-6 : 1.0);
		else
			std::snprintf(line, sizeof line, "1 %.2f %d\n", x, i % 40);
		text += line;
	}
	for (auto _ : state) {
		batch_run got = run_batch_on(text, trace_to::discard);
		if (!got.ok || got.status != status_ok)
			state.SkipWithError("the batch failed");
	}
	state.SetItemsProcessed(state.iterations() * cases);
}
BENCHMARK(BM_batch_100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
