/*
 * The assembly of a line: a ready format's pieces, each followed by the
 * text of its conversion, the one way that every put of a line takes.
 */
#ifndef ASSEMBLE_H
#define ASSEMBLE_H

#include <stddef.h>
#include <string.h>

#include "fixed.h"
#include "line_format.h"
#include "put_line.h"

/*
 * The conversions, each a value and the writer of its text: put<fast>
 * writes it at p, as %d or as %f with prec decimals, and returns the
 * end.  fast is assemble's: p has room for 16 bytes past the text, which
 * a writer may then use as scratch.  Only a writer with may_fail gives
 * null, for a text that it leaves to its caller.  arg is the value for
 * put_line_args, the way of the lines that the fast way does not serve.
 */
struct int_conv {
	int i;
	static constexpr bool may_fail = false;
	template <bool fast>
	__attribute__((always_inline)) char *
	put(char *p, int) const
	{
		return put_int(p, i);
	}
	line_arg
	arg() const
	{
		return line_arg{i, 0.0, nullptr};
	}
};

/*
 * The len bytes of a text at s.  A fast one has at most 16 and is moved
 * as 16, all read before any is written: s may lie fewer than 16 bytes
 * before p (in a run of trace pairs, a second line takes the text of
 * the first line before it, which "%lf" and "%lf" with "inf" leave 6
 * bytes back), and a move of a constant 16 costs what a copy does.
 */
struct text_conv {
	const char *s;
	size_t len;
	static constexpr bool may_fail = false;
	template <bool fast>
	__attribute__((always_inline)) char *
	put(char *p, int) const
	{
		if (fast)
			memmove(p, s, 16);
		else
			memcpy(p, s, len);
		return p + len;
	}
};

#if NUMBER_TEXT_FAST
/*
 * A %f's value, of precision P when not any_prec: for put_fixed, v is
 * fast_value's; for the leaf writer (fixed_text<true>), any v, and null
 * for the texts that need a call.
 */
template <bool leaf, int P>
struct fixed_conv {
	double v;
	static constexpr bool may_fail = leaf;
	template <bool fast>
	__attribute__((always_inline)) char *
	put(char *p, int prec) const
	{
		return leaf ? fixed_text<true, P>(p, v, prec) : put_fixed(p, v, prec_of<P>(prec));
	}
	line_arg
	arg() const
	{
		return line_arg{0, v, nullptr};
	}
};
#endif

/* A conversion c whose text it puts at [*s, *e), for a caller that keeps it. */
template <class C>
struct kept_conv {
	C c;
	char **s, **e;
	static constexpr bool may_fail = C::may_fail;
	template <bool fast>
	__attribute__((always_inline)) char *
	put(char *p, int prec) const
	{
		*s = p;
		return *e = c.template put<fast>(p, prec);
	}
};

template <class C>
inline kept_conv<C>
kept(const C &c, char **s, char **e)
{
	return kept_conv<C>{c, s, e};
}

/* A value known only at run time: a text, or a %d or %f by lf's kind. */
struct any_conv {
	const line_arg &a;
	static constexpr bool may_fail = false;
	template <bool fast>
	__attribute__((always_inline)) char *
	put(char *p, int prec) const
	{
		if (a.t != nullptr)
			return text_conv{a.t->s, static_cast<size_t>(a.t->len)}.put<fast>(p, prec);
#if NUMBER_TEXT_FAST
		if (prec < 0)
			return int_conv{a.i}.put<fast>(p, prec);
		return fixed_conv<false, any_prec>{a.v}.put<fast>(p, prec);
#else
		return p;
#endif
	}
};

/* The precision of conversion j, for its writer. */
inline int
conv_prec(const line_format &lf, int j)
{
	return lf.prec[j];
}

#if NUMBER_TEXT_FAST
/*
 * Pieces at hand in a local, for a loop whose stores through char
 * pointers the compiler must otherwise take to alias the format's, and
 * reload it after each: N conversions' pieces of at most 16 bytes each,
 * piece j at text + 16 j, with 16 bytes of room after the last.  A run
 * of trace pairs makes one of two formats' own pieces, and puts each
 * pair as a line.
 */
template <int N>
struct held_pieces {
	char text[16 * (N + 2)];
	size_t len[N + 1];
};

template <bool fast, int N>
inline char *
put_piece(char *p, const held_pieces<N> &h, int j)
{
	memcpy(p, h.text + 16 * j, 16);
	return p + h.len[j];
}

/* Held pieces serve writers of a precision of their own. */
template <int N>
inline int
conv_prec(const held_pieces<N> &, int)
{
	return any_prec;
}
#endif

/*
 * The line of format f (a line_format, or held pieces) from piece j on,
 * with the conversions c for j, j + 1, ...: each piece by
 * put_piece<fast>, then its conversion's text, the last piece with no
 * NUL after it.  Returns the end, or null as soon as a writer gives it.
 * The conversions are types, so that the compiler makes of each call
 * one straight line of the writers it names, with each test of
 * may_fail folded: the gain of the ways that each kind of line had of
 * its own, without their copies.
 */
template <bool fast, class F>
inline char *
assemble(char *p, const F &f, int j) __attribute__((always_inline));

template <bool fast, class F>
inline char *
assemble(char *p, const F &f, int j)
{
	return put_piece<fast>(p, f, j);
}

template <bool fast, class F, class C, class... R>
inline char *
assemble(char *p, const F &f, int j, const C &c, const R &...r) __attribute__((always_inline));

template <bool fast, class F, class C, class... R>
inline char *
assemble(char *p, const F &f, int j, const C &c, const R &...r)
{
	p = c.template put<fast>(put_piece<fast>(p, f, j), conv_prec(f, j));
	if (C::may_fail && p == nullptr)
		return nullptr;
	return assemble<fast>(p, f, j + 1, r...);
}

#endif
