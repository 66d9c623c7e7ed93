/*
 * A picture of how the series converges: for a few cases of a batch,
 * the error |cos_N(x, n) - cos(x)| of each partial sum against its
 * number of terms, as one standalone SVG document.
 */
#ifndef PLOT_H
#define PLOT_H

#include <stdint.h>
#include <stdio.h>

#include "outcome.h"

/* The most cases a picture shows. */
enum { plot_most = 8 };

struct plot;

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

/* Writes the picture to fp.  Returns 0, or -1 with errno set. */
int plot_write(const plot &p, FILE *fp);

#endif
