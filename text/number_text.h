/*
 * The text of numbers: the one place where the program's lines are
 * formatted and its real numbers read.
 *
 * The bytes are always those of the C library: put_line gives what
 * snprintf gives, read_real what strtod says.  With glibc, on a target
 * with 128-bit integers that does double arithmetic in double, a fast
 * path does the common cases with code of its own, proven to agree with
 * glibc's: an exact fixed-point writer, and an exact reader of short
 * decimals (Clinger's fast path).  Everywhere else, and in particular
 * with MinGW, which must keep msvcrt's text, the numbers are plain
 * vsnprintf and strtod.
 *
 * From the bottom up (each header says its own part):
 *   text_state.h   the gate of the fast path and the state it needs
 *   pow10.h        powers of ten and the 128-bit product
 *   digits.h       decimal digits of integers and fractions
 *   fixed.h        the fixed-point writer and its proof
 *   line_format.h  a printf format made ready: pieces and conversions
 *   put_line.h     putting a line, and the texts of numbers
 *   line_pair.h    the trace's pairs of lines
 *   read_real.h    the reader of reals
 *
 * Only C headers here: with MinGW a C++ library header would switch the
 * formatted streams to MinGW's own.
 */
#ifndef NUMBER_TEXT_H
#define NUMBER_TEXT_H

#include "digits.h"
#include "line_format.h"
#include "line_pair.h"
#include "printf_like.h"
#include "put_line.h"
#include "read_real.h"
#include "text_state.h"

#endif
