#include "diag.h"

#include <string.h>

#include "number_text.h"
#include "platform.h"

#include "mingw_stdio.h"

/*
 * c as a quoted text holds it, at p: itself, or escaped; returns the
 * end.
 */
static char *
quote_byte(char *p, unsigned char c)
{
	static const char hex[] = "0123456789abcdef";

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
	return p;
}

/*
 * The name of a file on fp: as given, or, when it holds a control byte
 * (below 0x20, or DEL), which would end the line or start an escape
 * sequence on a terminal, quoted as a token is, whole.
 */
static void
put_name(FILE *fp, const char *name)
{
	char b[4];
	const char *s;

	for (s = name; *s != '\0'; s++)
		if (static_cast<unsigned char>(*s) < 0x20 || *s == 0x7f)
			break;
	if (*s == '\0') {
		fputs(name, fp);
		return;
	}
	fputc('"', fp);
	for (s = name; *s != '\0'; s++)
		fwrite(b, 1, static_cast<size_t>(quote_byte(b, static_cast<unsigned char>(*s)) - b), fp);
	fputc('"', fp);
}

/*
 * A message, after "name:line: " when line is not 0, else after "name: "
 * when name is not null.
 */
PRINTF_LIKE(4, 0)
static void
vwarn_about(const diag &d, const char *name, uint64_t line, const char *fmt, va_list ap)
{
	char num[21];

	/* Writing it out may show the progress, which goes next. */
	if (d.follows != nullptr)
		out_flush(*d.follows);
	progress_erase(d);
	fputs("cos_series: ", d.err);
	if (name != nullptr) {
		put_name(d.err, name);
		if (line != 0) {
			*put_decimal(num, line) = '\0';
			fprintf(d.err, ":%s", num);
		}
		fputs(": ", d.err);
	}
	vfprintf(d.err, fmt, ap);
	fputc('\n', d.err);
}

void
vwarn(const diag &d, const char *file, uint64_t line, const char *fmt, va_list ap)
{
	vwarn_about(d, line != 0 ? file : nullptr, line, fmt, ap);
}

void
warnmsg(const diag &d, const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vwarn_about(d, nullptr, 0, fmt, ap);
	va_end(ap);
}

void
warn_name(const diag &d, const char *name, const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vwarn_about(d, name, 0, fmt, ap);
	va_end(ap);
}

void
warn_errno(const diag &d, const char *name, int errnum)
{
	warn_name(d, name, "%s", strerror(errnum));
}

void
warn_write(const diag &d, const char *name, const out_file &o)
{
	if (o.cut_back)
		warn_name(d, name, "%s (after case %d)", strerror(o.errnum),
		    static_cast<int>(o.kept_tag));
	else
		warn_errno(d, name, o.errnum);
}

enum { progress_delay = 1000, progress_every = 250 };	/* ms */

void
progress_start(const diag &d, int32_t count)
{
	if (d.prog == nullptr)
		return;
	d.prog->count = count;
	d.prog->next = clock_ms() + progress_delay;
	d.prog->shown = 0;
}

/* Shows done cases of the count, when an update is due. */
void
progress_show(const diag &d, int32_t done)
{
	progress *p = d.prog;
	char line[64];
	int64_t now;
	int n;

	if (p == nullptr || p->count <= 0 || (now = clock_ms()) < p->next)
		return;
	p->next = now + progress_every;
	n = snprintf(line, sizeof line, "\rcos_series: case %d of %d (%d%%)",
	    static_cast<int>(done), static_cast<int>(p->count),
	    static_cast<int>(static_cast<int64_t>(done) * 100 / p->count)) - 1;
	/* Spaces cover what is left of a longer line. */
	fprintf(d.err, "%s%*s", line, p->shown > n ? p->shown - n : 0, "");
	fflush(d.err);
	if (n > p->shown)
		p->shown = n;
}

/* Erases the progress for good: the batch has ended. */
void
progress_end(const diag &d)
{
	progress_erase(d);
	if (d.prog != nullptr)
		d.prog->count = 0;
}

void
progress_erase(const diag &d)
{
	progress *p = d.prog;

	if (p == nullptr || p->shown == 0)
		return;
	fprintf(d.err, "\r%*s\r", p->shown, "");
	fflush(d.err);
	p->shown = 0;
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
	size_t m = n < 40 ? n : 40;
	char *p = buf;

	*p++ = '"';
	for (size_t i = 0; i < m; i++)
		p = quote_byte(p, static_cast<unsigned char>(s[i]));
	*p++ = '"';
	if (n > m) {
		memcpy(p, "...", 3);
		p += 3;
	}
	*p = '\0';
	return buf;
}
