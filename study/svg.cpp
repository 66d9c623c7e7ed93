/*
 * The bytes of an SVG document: text and numbers written in the same
 * bytes on every build ('.' always, no locale), through the stream's
 * room, a line at a time.
 */
#include "svg.h"

#include "digits.h"
#include "round_trip.h"
#include "mingw_stdio.h"

void
svg_start(svg &w, out_file &o)
{
	o.crlf = false;
	w.o = &o;
	w.line = out_room(o);
	w.n = 0;
}

void
svg_put(svg &w, const char *s)
{
	for (; *s != '\0'; s++) {
		if (w.n < out_line_max - 1)
			w.line[w.n++] = *s;
		else
			w.n = out_line_max;
		if (*s == '\n') {
			out_commit(*w.o, w.n, 0);
			w.line = out_room(*w.o);
			w.n = 0;
		}
	}
}

void
svg_add(text_line &t, const char *s)
{
	while (*s != '\0' && t.n < static_cast<int>(sizeof t.s) - 1)
		t.s[t.n++] = *s++;
	t.s[t.n] = '\0';
}

void
svg_add_int(text_line &t, int64_t v)
{
	char b[24], *p = b;

	if (v < 0)
		*p++ = '-';
	*put_decimal(p, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v)) = '\0';
	svg_add(t, b);
}

void
svg_add_real(text_line &t, double v)
{
	char b[round_trip_max];

	put_round_trip(b, v);
	svg_add(t, b);
}

void
svg_int(svg &w, int v)
{
	char b[12];

	*put_int(b, v) = '\0';
	svg_put(w, b);
}

/*
 * A coordinate to a tenth of a pixel at b, with its NUL: the double
 * v 10, rounded half away from zero, in digits without a ".0".  The rule
 * is the picture's own, which fixes its bytes, and not the text layer's
 * fixed-point writer, which rounds the exact binary value half to even:
 * 1.25 is 1.3 here and 1.2 there, and 0.15, just below, 0.2 here and
 * 0.1 there.
 */
static void
fix_text(char (&b)[16], double v)
{
	char *p = b;

	if (!(v > -1e6))
		v = -1e6;
	if (v > 1e6)
		v = 1e6;
	double s = v * 10;
	int64_t t = static_cast<int64_t>(s < 0 ? s - 0.5 : s + 0.5);
	uint64_t a = static_cast<uint64_t>(t < 0 ? -t : t);

	if (t < 0)
		*p++ = '-';
	p = put_decimal(p, a / 10);
	if (a % 10 != 0) {
		*p++ = '.';
		p = put_decimal(p, a % 10);
	}
	*p = '\0';
}

void
svg_fix(svg &w, double v)
{
	char b[16];

	fix_text(b, v);
	svg_put(w, b);
}

void
svg_attr(svg &w, const char *name, const char *v)
{
	svg_put(w, " ");
	svg_put(w, name);
	svg_put(w, "=\"");
	svg_put(w, v);
	svg_put(w, "\"");
}

void
svg_at(svg &w, const char *name, double v)
{
	char b[16];

	fix_text(b, v);
	svg_attr(w, name, b);
}

void
svg_open(svg &w, const char *tag, const char *cls)
{
	svg_put(w, "<");
	svg_put(w, tag);
	svg_attr(w, "class", cls);
}

void
svg_text_at(svg &w, double x, double y, const char *anchor, const char *extra)
{
	svg_put(w, "<text");
	svg_at(w, "x", x);
	svg_at(w, "y", y);
	svg_attr(w, "text-anchor", anchor);
	svg_put(w, extra);
	svg_put(w, ">");
}

void
svg_text(svg &w, double x, double y, const char *anchor, const char *extra, const char *s)
{
	svg_text_at(w, x, y, anchor, extra);
	svg_put(w, s);
	svg_put(w, "</text>\n");
}

void
svg_segment(svg &w, double x1, double y1, double x2, double y2, const char *style)
{
	svg_put(w, "<line");
	svg_at(w, "x1", x1);
	svg_at(w, "y1", y1);
	svg_at(w, "x2", x2);
	svg_at(w, "y2", y2);
	svg_put(w, " ");
	svg_put(w, style);
	svg_put(w, "/>\n");
}

/*
 * The width of t in em, a little above DejaVu Sans's, the widest of the
 * fonts that a reader's own sans-serif usually is (Liberation Sans,
 * Arial and Helvetica are narrower): capitals 0.72,
 * small letters 0.62, but m and w 0.98 and the narrow i, j, l, f, t and r
 * 0.41, the space, the stops, the quote, the bar and the brackets 0.4,
 * digits and any other character 0.64, one of several UTF-8 bytes once.
 */
double
svg_em_width(const text_line &t)
{
	double em = 0;

	for (int i = 0; i < t.n; i++) {
		char c = t.s[i];
		if ((c & 0xC0) == 0x80)
			continue;
		if (c >= 'A' && c <= 'Z')
			em += 0.72;
		else if (c == 'i' || c == 'j' || c == 'l' || c == 'f' || c == 't' || c == 'r')
			em += 0.41;
		else if (c >= 'a' && c <= 'z')
			em += c == 'm' || c == 'w' ? 0.98 : 0.62;
		else if (c == ' ' || c == '.' || c == ',' || c == ':' || c == ';' || c == '\'' ||
		    c == '|' || c == '!' || c == '(' || c == ')')
			em += 0.4;
		else
			em += 0.64;
	}
	return em;
}

/*
 * The line at (x, y), of font size px, squeezed into room pixels when it
 * would be wider, so that no line is cut at the edge of the picture.
 */
void
svg_fit(svg &w, double x, double y, const char *cls, int px, double room, const text_line &t)
{
	svg_open(w, "text", cls);
	svg_at(w, "x", x);
	svg_at(w, "y", y);
	svg_at(w, "font-size", px);
	if (svg_em_width(t) * px > room) {
		svg_at(w, "textLength", room);
		svg_put(w, " lengthAdjust=\"spacingAndGlyphs\"");
	}
	svg_put(w, ">");
	svg_put(w, t.s);
	svg_put(w, "</text>\n");
}
