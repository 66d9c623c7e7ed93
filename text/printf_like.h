/*
 * PRINTF_LIKE(f, a): the function's parameter f is a printf format whose
 * arguments start at parameter a (0: a va_list), so that the compiler
 * checks each call against its format.
 */
#ifndef PRINTF_LIKE_H
#define PRINTF_LIKE_H

#if defined(__GNUC__)
#define PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#define PRINTF_LIKE(f, a)
#endif

#endif
