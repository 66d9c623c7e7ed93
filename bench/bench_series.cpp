// Benchmarks: cos_N over term counts, the longest tolerance search, a
// whole batch through the program's own reading and writing code, and
// the result and trace lines by format_line and by ready formats.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "batch.h"
#include "batch_harness.h"
#include "cos_series.h"
#include "doubles.h"
#include "format_line.h"
#include "number_text.h"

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
	trace_sink trace = dropped_trace();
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

// ---------------------------------------------------------------- lines

// Values like the program's: case numbers, x in [-4, 4) with two
// decimals, the sums of 0 to 39 terms there, and the partial sums that a
// search traces.
struct line_values {
	int i;
	double x, y, c;
};

const std::vector<line_values> &
samples()
{
	static std::vector<line_values> v;
	if (v.empty())
		for (int k = 0; k < 1024; k++) {
			double x = (k % 200 - 100) / 25.0;
			v.push_back({1 + k * 197 % 200000, x, cos_N(x, k % 40), cos_N(x, 1 + k % 17)});
		}
	return v;
}

const line_format result_line = LINE_FORMAT("Case %d: cos(%.3lf) = %.12lf\n");
const line_format cosn_line = LINE_FORMAT("CosN: %lf\n");
const line_format cosn1_line = LINE_FORMAT("CosNMinus1: %lf\n");

// One result line, as batch.cpp puts it now and by its ready format.
[[gnu::noinline]] int
result_by_format_line(char *buf, const line_values &v)
{
	return format_line(buf, text_line_max, "Case %d: cos(%.3lf) = %.12lf\n", v.i, v.x, v.y);
}

[[gnu::noinline]] int
result_by_put_line(char *buf, const line_values &v)
{
	return put_line(buf, text_line_max, result_line, v.i, v.x, v.y);
}

// A search's two trace lines of one iteration, CosN and CosNMinus1, as
// cos_delta puts them now, each value formatted twice, and by ready
// formats and number texts, each value formatted once: the text of this
// CosN serves as the next iteration's CosNMinus1.
[[gnu::noinline]] int
trace_by_format_line(char *buf, double c, double c1)
{
	int n = format_line(buf, text_line_max, "CosN: %lf\n", c);
	return n + format_line(buf + text_line_max, text_line_max, "CosNMinus1: %lf\n", c1);
}

[[gnu::noinline]] int
trace_by_put_line(char *buf, double c, number_text *&now, number_text *&before)
{
	std::swap(now, before);
	number_text_of(*now, c, 6);
	int n = put_line(buf, text_line_max, cosn_line, *now);
	return n + put_line(buf + text_line_max, text_line_max, cosn1_line, *before);
}

// put(buf, values) over the samples, lines lines an iteration.
template <typename Put>
void
put_samples(benchmark::State &state, int lines, Put put)
{
	char buf[2 * text_line_max];
	const std::vector<line_values> &v = samples();
	std::size_t k = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(put(buf, v[k++ % v.size()]));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(lines * state.iterations());
}

void
BM_result_format_line(benchmark::State &state)
{
	put_samples(state, 1, result_by_format_line);
}
BENCHMARK(BM_result_format_line);

void
BM_result_put_line(benchmark::State &state)
{
	put_samples(state, 1, result_by_put_line);
}
BENCHMARK(BM_result_put_line);

void
BM_trace_format_line(benchmark::State &state)
{
	double before = 0.0;
	put_samples(state, 2, [&](char *buf, const line_values &v) {
		int n = trace_by_format_line(buf, v.c, before);
		before = v.c;
		return n;
	});
}
BENCHMARK(BM_trace_format_line);

void
BM_trace_put_line(benchmark::State &state)
{
	number_text texts[2], *now = &texts[0], *before = &texts[1];
	number_text_of(*now, 0.0, 6);
	put_samples(state, 2, [&](char *buf, const line_values &v) {
		return trace_by_put_line(buf, v.c, now, before);
	});
}
BENCHMARK(BM_trace_put_line);

}  // namespace

BENCHMARK_MAIN();
