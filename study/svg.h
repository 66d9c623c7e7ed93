/*
 * A writer of SVG documents for the picture, through an output stream:
 * elements, attributes and coordinates in the same bytes on every build,
 * and lines of text made before they are written, so that their width
 * is known.
 */
#ifndef SVG_H
#define SVG_H

#include <stdint.h>

#include "output.h"

/* A document being written to o, a line at a time. */
struct svg {
	out_file *o;
	char *line;	/* the line being made, at out_room */
	int n;		/* its bytes; out_line_max once they overflow its room */
};

/*
 * Starts a document on o, whose lines it ends in '\n' alone on every
 * build, as the same bytes everywhere.
 */
void svg_start(svg &w, out_file &o);
/*
 * Appends s to the line; each '\n' in s ends one, which o takes as a
 * record of its own.  A line too long for the room fails the stream.
 */
void svg_put(svg &w, const char *s);
void svg_int(svg &w, int v);
/* A coordinate to a tenth of a pixel, clamped to +-10^6; NaN as -10^6. */
void svg_fix(svg &w, double v);
/* The attribute name="v". */
void svg_attr(svg &w, const char *name, const char *v);
/* Opens the element tag of the class cls. */
void svg_open(svg &w, const char *tag, const char *cls);
/* The attribute name="v", v a coordinate. */
void svg_at(svg &w, const char *name, double v);
/* Opens a text element at (x, y), with more attributes in extra. */
void svg_text_at(svg &w, double x, double y, const char *anchor, const char *extra);
/* A text element s at (x, y). */
void svg_text(svg &w, double x, double y, const char *anchor, const char *extra,
    const char *s);
/* A line from (x1, y1) to (x2, y2), with the attributes style. */
void svg_segment(svg &w, double x1, double y1, double x2, double y2, const char *style);

/*
 * A line of text, made before it is written so that its width is known:
 * the longest, eight case numbers of ten digits, takes some 170 bytes.
 */
struct text_line {
	char s[320];
	int n;
};

/* Appends s, v, or v in its round-trip digits, as far as t has room. */
void svg_add(text_line &t, const char *s);
void svg_add_int(text_line &t, int64_t v);
void svg_add_real(text_line &t, double v);
/* The width of t in em, a little above that of the usual sans fonts. */
double svg_em_width(const text_line &t);
/*
 * The text element t at (x, y), of font size px, squeezed into room
 * pixels when it would be wider.
 */
void svg_fit(svg &w, double x, double y, const char *cls, int px, double room,
    const text_line &t);

#endif
