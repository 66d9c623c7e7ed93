/*
 * PRINTF_LIKE(f, a): the function's parameter f is a printf format whose
 * arguments start at parameter a (0: a va_list), so that the compiler
 * checks each call against its format.  NOINLINE: the function stays a
 * call of its own, out of its callers' way.  Both are the attributes of
 * GCC and clang, and nothing elsewhere.
 */
#ifndef PRINTF_LIKE_H
#define PRINTF_LIKE_H

#if defined(__GNUC__)
#define PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#define NOINLINE __attribute__((noinline))
#else
#define PRINTF_LIKE(f, a)
#define NOINLINE
#endif

#endif
