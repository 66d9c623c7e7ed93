#include "diag.h"

#include <string.h>

#include "number_text.h"

#include "mingw_stdio.h"

void
vwarn(const diag &d, const char *file, uint64_t line, const char *fmt, va_list ap)
{
	char num[21];

	if (d.trace != nullptr)
		out_flush(*d.trace);
	fputs("cos_series: ", d.err);
	if (line != 0) {
		*put_decimal(num, line) = '\0';
		fprintf(d.err, "%s:%s: ", file, num);
	}
	vfprintf(d.err, fmt, ap);
	fputc('\n', d.err);
}

void
warnmsg(const diag &d, const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vwarn(d, nullptr, 0, fmt, ap);
	va_end(ap);
}

/*
 * s[0..n), quoted, in buf, which it returns.  The quoted form is safe on
 * a terminal: bytes outside printable ASCII, the quote and the backslash
 * are escaped, and more than 40 bytes are cut, with "..." after the
 * closing quote.
 */
const char *
quoted(char (&buf)[quote_max], const char *s, size_t n)
{
	static const char hex[] = "0123456789abcdef";
	size_t m = n < 40 ? n : 40;
	char *p = buf;

	*p++ = '"';
	for (size_t i = 0; i < m; i++) {
		unsigned char c = static_cast<unsigned char>(s[i]);
		if (c == '"' || c == '\\') {
			*p++ = '\\';
			*p++ = static_cast<char>(c);
		} else if (c >= 0x20 && c < 0x7f)
			*p++ = static_cast<char>(c);
		else {
			*p++ = '\\';
			*p++ = 'x';
			*p++ = hex[c >> 4];
			*p++ = hex[c & 15];
		}
	}
	*p++ = '"';
	if (n > m) {
		memcpy(p, "...", 3);
		p += 3;
	}
	*p = '\0';
	return buf;
}
