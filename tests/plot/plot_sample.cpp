// plot_sample OUT [CASE...]: the picture of the sample batch, of the
// cases named or else of the first eight evaluated, written to OUT.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "plot.h"
#include "sample_batch.h"

int
main(int argc, char **argv)
{
	case_outcome batch[sample_cases];
	int32_t chosen[plot_most];
	int n = 0;
	static plot p;
	static out_file o;
	FILE *fp;

	if (argc < 2)
		return 64;
	for (int i = 2; i < argc && n < plot_most; i++)
		chosen[n++] = static_cast<int32_t>(atoi(argv[i]));
	sample_batch(batch);
	plot_start(p, chosen, n);
	for (const case_outcome &c : batch)
		plot_case(p, c);
	if ((fp = fopen(argv[1], "wb")) == NULL) {
		perror(argv[1]);
		return 2;
	}
	out_init(o, fileno(fp), true);
	if (plot_write(p, o) != 0 || fclose(fp) != 0) {
		perror(argv[1]);
		return 2;
	}
	return 0;
}
