/*
 * What the files of the picture share: its layout, and what it draws of
 * each case shown (plot.cpp), and the words about the batch
 * (plot_notes.cpp).
 */
#ifndef PLOT_PARTS_H
#define PLOT_PARTS_H

#include <stdint.h>

#include "plot.h"
#include "svg.h"

/*
 * The layout.  Term counts 2 to 18 are the sums cos_N(x, 0 .. 16):
 * from 19 terms on every sum is NaN (the factorial of 34 is 0, and the
 * next infinite term has the other sign or is 0/0), so the axis ends at
 * 18, whose sum is infinite or NaN.  Column 0 holds the fixed 0.0 that
 * a search accepts in its first iteration; the column past the axis
 * holds a result with no term count on it: a type-1 sum of more than 18
 * terms, or a search's -1.0.  Errors that are exactly 0, infinite or
 * NaN have rows of their own below and above the logarithmic scale.
 */
const int width = 1200;
const int left = 100, right = 700;	/* the plot area */
const int top = 150, bottom = 500;
const int nan_row = 100, inf_row = 124, zero_row = 524;
const int legend_x = 740, legend_y = 150, legend_step = 44;
const int notes_y = 610, note_step = 22;
const int first_sum_terms = 2, last_sum_terms = 18;
const int beyond_column = 20;		/* past the axis */
const int columns = 21;

/* What the picture draws of one case. */
struct shown_case {
	const case_outcome *c;
	int style;
	double cosx;
	double e[last_sum_terms - first_sum_terms + 1];	/* by terms - 2 */
	int64_t at;		/* the result's column */
	double r;		/* the result's error */
	bool beyond;		/* the result has no place on the axis */
};

/*
 * The notes under the plot, which say what the marks cannot, for the
 * cases sc[0..k) shown; with w null, only counted.  Returns their count.
 */
int plot_notes(svg *w, const plot &p, const shown_case *sc, int k);

/* The subtitle: "Shows cases 1, 2, 3 of 12 cases in the batch (...)". */
void plot_subtitle(svg &w, const plot &p, const shown_case *sc, int k);

#endif
