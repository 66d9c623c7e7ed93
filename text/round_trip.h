/*
 * A double in the fewest significant digits that read back to the same
 * double, for the files that scripts and spreadsheets read: the same
 * text on every build, '.' always, whatever the C runtime prints.
 */
#ifndef ROUND_TRIP_H
#define ROUND_TRIP_H

#include <stddef.h>
#include <stdint.h>

/* The longest text, with its NUL: "-1.2345678901234567e-308". */
enum { round_trip_max = 32 };

/*
 * Puts v at buf (room for round_trip_max bytes) with its NUL, and
 * returns its length.  The digits are the fewest, 1 to 17, whose
 * decimal reads back to v.  They stand in plain notation when the
 * decimal exponent X of the first digit is -4 <= X < 17 (0.0001, 2.9,
 * 10000000000), else as d.ddde+XX with at least two exponent digits
 * (1e-05, 1.7976931348623157e+308).  Zero is "0" or "-0"; the
 * non-finite values are "inf", "-inf" and "nan" (of either sign).
 */
int put_round_trip(char *buf, double v);

/*
 * put_round_trip(buf, v), where v was read, to nearest, from the text at
 * tok (null: none), which a byte that cannot continue a decimal ends:
 * when that text is already v's, it is copied, and otherwise made.
 */
int put_round_trip_text(char *buf, double v, const char *tok);

/*
 * The digits that put_round_trip writes of a finite v > 0, as the
 * integer d, not a multiple of 10, that it returns: v reads back from
 * d 10^*x.
 */
uint64_t round_trip_digits(double v, int *x);

#endif
