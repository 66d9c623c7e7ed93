/*
 * Whether the text of numbers may take its fast path, and the state it
 * is proven for.
 *
 * The fast path needs glibc, whose printf and strtod it is proven equal
 * to, 128-bit integers, and double arithmetic done in double
 * (FLT_EVAL_METHOD 0): the reader's one product or quotient must be
 * rounded once, to double, as strtod rounds.  Everywhere else, and in
 * particular with MinGW, which must keep msvcrt's text, the C library
 * does the numbers.
 *
 * The fast path also steps aside, to the C library, when the process is
 * not in the state it is proven for: a decimal point other than '.'
 * (LC_NUMERIC) or a rounding mode other than to nearest, both of which
 * change what printf and strtod give.  That state is looked at once a
 * batch, by text_begin_batch, or at the first number of the process:
 * a caller that changes the locale or the rounding mode starts a new
 * batch before its next number, and again after it changes them back.
 * The answer is the process's, for one thread that formats and reads.
 */
#ifndef TEXT_STATE_H
#define TEXT_STATE_H

#include <float.h>
#include <stdint.h>

#if defined(__GLIBC__) && defined(__SIZEOF_INT128__) && defined(FLT_EVAL_METHOD) && \
    FLT_EVAL_METHOD == 0
#define NUMBER_TEXT_FAST 1
#else
#define NUMBER_TEXT_FAST 0
#endif

/*
 * Looks at the decimal point and the rounding mode, which then hold for
 * every number until the next call: a batch calls it once, before its
 * first number.  Without it the first number of the process looks.
 */
void text_begin_batch(void);

/* 1: the fast path is on; 0: off; -1: not looked at.  Ask text_plain. */
extern int text_batch_plain;

/* The first look, for text_plain: text_batch_plain from then on. */
#if defined(__GNUC__)
bool text_look(void) __attribute__((cold));
#else
bool text_look(void);
#endif

/*
 * Whether the fast path is on: on a platform that has it, in the state
 * it is proven for, as text_begin_batch, or else this first call, found
 * it.  The one test of the state, inline: a compare on the way taken.
 */
inline bool
text_plain(void)
{
	return text_batch_plain > 0 || (text_batch_plain < 0 && text_look());
}

#endif
