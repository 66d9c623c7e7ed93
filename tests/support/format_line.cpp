/*
 * Writes a line with put_line's writers when the format, the text state and every double allow it,
 * and otherwise with vsnprintf.
 */
#include "format_line.h"

#include <stdarg.h>
#include <stdio.h>

#include "fixed.h"
#include "put_line.h"
#include "text_state.h"

#include "mingw_stdio.h"

int
vformat_line(char *buf, size_t size, const char *fmt, va_list ap)
{
#if NUMBER_TEXT_FAST
	line_format lf = line_format_of(fmt);

	if (lf.sig != 0 && text_plain()) {
		line_arg a[line_conv_max];
		bool fast = true;
		va_list aq;

		// The loop reads a copy, so ap still stands at the first argument if vsnprintf takes over.
		va_copy(aq, ap);
		for (int j = 0; j < lf.nconv; j++) {
			a[j] = line_arg{0, 0.0, nullptr};
			// A negative precision marks an int argument; any other is a double.
			if (lf.prec[j] < 0)
				a[j].i = va_arg(aq, int);
			else
				fast = fast_value(a[j].v = va_arg(aq, double)) && fast;
		}
		va_end(aq);
		if (fast)
			return put_line_args(buf, size, lf, a, static_cast<size_t>(lf.fast_max));
	}
#endif
	return vsnprintf(buf, size, fmt, ap);
}

int
format_line(char *buf, size_t size, const char *fmt, ...)
{
	va_list ap;
	int n;

	va_start(ap, fmt);
	n = vformat_line(buf, size, fmt, ap);
	va_end(ap);
	return n;
}
