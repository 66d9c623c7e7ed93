/*
 * The classes of the case file's bytes: white space in the C locale,
 * which ends a token, and the line ends among it.  The reader and the
 * look-ahead both count lines by them.
 */
#ifndef CASE_BYTES_H
#define CASE_BYTES_H

/*
 * Each byte's class: space_class for white space in the C locale (HT,
 * LF, VT, FF, CR, space), and newline_class too for LF and CR.
 */
enum { space_class = 1, newline_class = 2 };
extern const unsigned char case_class[256];

/* newline_class is a class's top bit: a class over it is 1 for CR and LF, else 0. */
static_assert(space_class < newline_class, "newline_class is the top bit of a class");

inline unsigned
case_newline(int c)
{
	return case_class[c] / newline_class;
}

inline bool
case_space(int c)
{
	return case_class[c] & space_class;
}

/*
 * 1 when the white-space byte c, after the byte last, ends a line: LF,
 * CR, or CR LF once.
 */
inline unsigned
ends_line(int c, int last)
{
	return c == '\r' || (c == '\n' && last != '\r');
}

#endif
