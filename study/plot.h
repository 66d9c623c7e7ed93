/*
 * A picture of how the series converges: for a few cases of a batch,
 * the error |cos_N(x, n) - cos(x)| of each partial sum against its
 * number of terms, as one standalone SVG document.
 */
#ifndef PLOT_H
#define PLOT_H

#include <stdint.h>

#include "outcome.h"
#include "output.h"

/* The most cases a picture shows. */
enum { plot_most = 8 };

/*
 * Fixed size, whatever the batch: the outcomes of the cases shown, and
 * counts of the rest.
 */
struct plot {
	int32_t chosen[plot_most];	/* the cases asked for, in order */
	int n_chosen;			/* 0: the first evaluated */
	case_outcome shown[plot_most];	/* by slot: chosen[i], or the i-th evaluated */
	bool seen[plot_most];		/* shown[i] holds its case */
	int64_t cases;			/* cases taken */
	int64_t evaluated;		/* of those, of type 1 or 2 */
};

/*
 * Starts a picture of the cases numbered chosen[0..n), at most
 * plot_most of them, or with n = 0 of the first plot_most cases that
 * are evaluated.
 */
void plot_start(plot &p, const int32_t *chosen, int n);

/*
 * Takes the outcome of each case of the batch, in order, whether or not
 * it is shown: the picture counts them.  Cheap for a case not shown.
 */
void plot_case(plot &p, const case_outcome &c);

/*
 * Writes the picture to o, its lines ended in '\n' alone on every build,
 * and writes o out.  Returns 0, or -1 with errno set to o's error.
 */
int plot_write(const plot &p, out_file &o);

#endif
