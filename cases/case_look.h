/*
 * The look-ahead of the case reader, for the fields of a case alone:
 * the tokens that lie whole in the bytes read, taken where
 * they lie, with no call.  Any other token is read_token's.
 */
#ifndef CASE_LOOK_H
#define CASE_LOOK_H

#include <stddef.h>
#include <stdint.h>

#include "case_bytes.h"
#include "case_reader.h"
#include "number_text.h"

/*
 * A look at the tokens that lie in the bytes read, without moving the
 * reader: from r.pos, p is where the look stands, line its line and last
 * the byte before it; where is the line of the last token seen.
 * look_commit moves the reader past them.
 */
struct lookahead {
	char *p;
	uint64_t line, where;
	int last;
	const char *tok;	/* the last token seen, ended by a space */
};

inline void
look_start(const case_reader &r, lookahead &k)
{
	k.p = const_cast<char *>(r.buf) + r.pos;
	k.line = r.line;
	k.where = r.where;
	k.last = r.last;
}

/* The white space from k.p, its lines counted into line: returns the byte after it. */
inline char *
look_skip(const lookahead &k, uint64_t &line)
{
	char *p = k.p;
	int c, last = k.last;

	line = k.line;
	for (; case_space(c = static_cast<unsigned char>(*p)); p++) {
		line += ends_line(c, last);
		last = c;
	}
	return p;
}

/* Moves k past the token at t on line that the space at s ends, and past the space. */
inline void
look_take(lookahead &k, const char *t, char *s, uint64_t line)
{
	int c = static_cast<unsigned char>(*s);

	k.tok = t;
	k.where = line;
	/* After a token byte, a CR or an LF ends a line. */
	k.line = line + case_newline(c);
	k.last = c;
	k.p = s + 1;
}

/*
 * The token at p when it is one or two digits ended by a space: their
 * value into v, and the space returned.  Null for any other.
 */
inline char *
small_at(char *p, unsigned &v)
{
	unsigned c = static_cast<unsigned char>(p[0]) - unsigned{'0'};
	unsigned d = static_cast<unsigned char>(p[1]) - unsigned{'0'};

	if (c >= 10)
		return nullptr;
	if (d < 10) {
		c = c * 10 + d;
		p++;
	}
	if (!case_space(static_cast<unsigned char>(p[1])))
		return nullptr;
	v = c;
	return p + 1;
}

/*
 * The next token, when it lies in the bytes read and is one or two
 * digits: their value into v, and k moved past it.  False, with k where
 * it stood, for any other.
 */
inline bool
look_small(lookahead &k, unsigned &v)
{
	uint64_t line;
	char *p = look_skip(k, line);
	char *s = small_at(p, v);

	if (s == nullptr)
		return false;
	look_take(k, p, s, line);
	return true;
}

/*
 * The next token, when it lies in the bytes read and is a number that
 * short_real reads: its value into v, and k moved past it.  False, with
 * k where it stood, for any other, and v perhaps set.
 */
inline bool look_short_real(lookahead &k, double &v) __attribute__((always_inline));

inline bool
look_short_real(lookahead &k, double &v)
{
	uint64_t line;
	char *p = look_skip(k, line);
	char *s = const_cast<char *>(short_real(p, &v));

	if (s == nullptr || !case_space(static_cast<unsigned char>(*s)))
		return false;
	look_take(k, p, s, line);
	return true;
}

inline void
look_commit(case_reader &r, const lookahead &k)
{
	r.pos = static_cast<size_t>(k.p - r.buf);
	r.line = k.line;
	r.where = k.where;
	r.last = k.last;
}

#endif
