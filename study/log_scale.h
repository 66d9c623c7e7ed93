/*
 * The picture's logarithmic scale of errors: the whole decades that hold
 * every finite, nonzero error, labelled every 1, 2, 5, 10, 20, 50 or 100
 * decades, and where on it an error stands.  An error of 0, infinite or
 * NaN has no place on it, but a row of its own.
 */
#ifndef LOG_SCALE_H
#define LOG_SCALE_H

/* Where an error falls: on the scale, or in its row. */
enum place { on_scale, at_zero, at_inf, at_nan };

place place_of(double e);

/* The decades lo to hi of the scale, labelled every step. */
struct log_scale {
	int lo, hi, step;
};

/* The least and the greatest of the errors on the scale, once any. */
struct scale_range {
	double lo, hi;
	bool any;
};

/* Takes e into r when it has a place on the scale. */
void scale_take(scale_range &r, double e);

/* The decades that hold r, in whole steps; those about 1 for none. */
log_scale scale_fit(const scale_range &r);

/* log10 e for a finite e > 0, the same on every build. */
double log10_of(double e);

/* Where e, on the scale, stands: 0 at 10^lo, 1 at 10^hi. */
double scale_at(const log_scale &s, double e);

/* Where 10^k stands. */
double decade_at(const log_scale &s, int k);

#endif
