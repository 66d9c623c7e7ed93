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

/*
 * The most cases a picture shows; a macro too, and its digits, for the
 * words of its rule and of the help.
 */
#define PLOT_MOST 8
#define PLOT_DIGITS_OF(n) #n
#define PLOT_DIGITS(n) PLOT_DIGITS_OF(n)
#define PLOT_MOST_TEXT PLOT_DIGITS(PLOT_MOST)
enum { plot_most = PLOT_MOST };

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
 * Reads s, the list of the cases to show: case numbers, 1 to 2^31 - 1,
 * separated by commas, at most plot_most of them, each once.  Puts them
 * at chosen (room for plot_most) and their count in n; false when s is
 * no such list, which plot_list_rule says.
 */
bool plot_list(const char *s, int32_t *chosen, int &n);

/* What a list that plot_list refuses is not. */
extern const char plot_list_rule[];

/*
 * Starts a picture of the cases numbered chosen[0..n), a list as
 * plot_list takes it, or with n = 0 of the first plot_most cases that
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
