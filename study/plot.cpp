/*
 * Draws the picture: the axes and the scale, each case's line, marks and
 * ring, and the legend, with the words about the batch of plot_notes.
 */
#include "plot.h"

#include <errno.h>

#include "cos_series.h"
#include "cr_cos.h"
#include "digits.h"
#include "log_scale.h"
#include "plot_parts.h"
#include "mingw_stdio.h"

/*
 * Okabe and Ito's eight colours, told apart with colour blindness; the
 * yellow, faint on white, comes last.  Each case has a marker shape and
 * a dash pattern of its own as well.
 */
static const char *const colour[plot_most] = {
	"#0072B2", "#D55E00", "#009E73", "#CC79A7",
	"#E69F00", "#56B4E9", "#000000", "#F0E442"
};
static const char *const dashes[plot_most] = {
	"none", "10 4", "3 3", "10 3 3 3", "6 6", "14 4 3 4", "2 6", "10 2 2 2 2 2"
};

static double
column_x(int64_t terms)
{
	return left + (static_cast<double>(terms) + 0.5) * (right - left) / columns;
}

/* The heights of an error, and of 10^k, on the scale. */
static double
scale_y(const log_scale &s, double e)
{
	return bottom - scale_at(s, e) * (bottom - top);
}

static double
decade_y(const log_scale &s, int k)
{
	return bottom - decade_at(s, k) * (bottom - top);
}

/*
 * Where the case drawn in the given style puts an error in a column: on
 * the scale, or in its row at the edge, where the cases' marks stand
 * apart in a grid of four by two.
 */
static void
point_at(const log_scale &s, int style, int64_t column, double e, double *x, double *y)
{
	place pl = place_of(e);

	*x = column_x(column);
	if (pl == on_scale) {
		*y = scale_y(s, e);
		return;
	}
	*x += (style % 4 - 1.5) * 7;
	*y = (pl == at_nan ? nan_row : pl == at_inf ? inf_row : zero_row) + (style / 4 - 0.5) * 8;
}

static void
take_case(shown_case &s, const case_outcome &c, int style)
{
	s.c = &c;
	s.style = style;
	s.cosx = cr_cos(c.x);
	for (int n = 0; n <= last_sum_terms - first_sum_terms; n++) {
		double d = cos_N(c.x, n) - s.cosx;
		s.e[n] = d < 0 ? -d : d;
	}
	double d = c.result - s.cosx;
	s.r = d < 0 ? -d : d;
	s.beyond = !(c.terms == 0 ||
	    (c.terms >= first_sum_terms && c.terms <= last_sum_terms));
	s.at = s.beyond ? beyond_column : c.terms;
}

/* The scale that holds every error of the cases shown. */
static log_scale
scale_of(const shown_case *sc, int k)
{
	scale_range r = {0, 0, false};

	for (int i = 0; i < k; i++) {
		for (int n = 0; n <= last_sum_terms - first_sum_terms; n++)
			scale_take(r, sc[i].e[n]);
		scale_take(r, sc[i].r);
	}
	return scale_fit(r);
}

/* The case's marker, centred at (x, y), of half size h. */
static void
put_marker(svg &w, int style, double x, double y, double h, const char *cls)
{
	static const signed char shape[plot_most][13] = {
		{0},						/* a circle */
		{4, -1, -1, 1, -1, 1, 1, -1, 1},		/* square */
		{3, 0, -1, 1, 1, -1, 1},			/* triangle up */
		{4, 0, -1, 1, 0, 0, 1, -1, 0},			/* diamond */
		{3, -1, -1, 1, -1, 0, 1},			/* triangle down */
		{6, -1, 0, -1, -1, 1, -1, 1, 0, 1, 1, -1, 1},	/* hourglass */
		{4, -1, 0, 0, -1, 1, 0, 0, 1},			/* small diamond */
		{3, -1, -1, 1, 0, -1, 1}			/* triangle right */
	};
	const signed char *sh = shape[style];

	if (sh[0] == 0) {
		svg_open(w, "circle", cls);
		svg_at(w, "cx", x);
		svg_at(w, "cy", y);
		svg_at(w, "r", h);
	} else {
		double f = style == 6 ? 1.5 : 1.2;
		svg_open(w, "polygon", cls);
		svg_put(w, " points=\"");
		for (int i = 0; i < sh[0]; i++) {
			if (i > 0)
				svg_put(w, " ");
			svg_fix(w, x + f * h * sh[1 + 2 * i]);
			svg_put(w, ",");
			svg_fix(w, y + f * h * sh[2 + 2 * i]);
		}
		svg_put(w, "\"");
	}
	svg_put(w, " data-style=\"");
	svg_int(w, style);
	svg_put(w, "\" fill=\"");
	svg_put(w, colour[style]);
	svg_put(w, "\" stroke=\"#333333\" stroke-width=\"1\" data-x=\"");
	svg_fix(w, x);
	svg_put(w, "\" data-y=\"");
	svg_fix(w, y);
	svg_put(w, "\"/>\n");
}

/* The mark of an error in a column: small in the rows at the edges. */
static void
put_point(svg &w, const log_scale &s, int style, int64_t column, double e)
{
	static const char *const cls[] = {"point", "mark zero", "mark inf", "mark nan"};
	place pl = place_of(e);
	double x, y;

	point_at(s, style, column, e, &x, &y);
	put_marker(w, style, x, y, pl == on_scale ? 5 : 3, cls[pl]);
}

/* 10 with its exponent raised; the minus sign is U+2212. */
static void
put_power(svg &w, double x, double y, int k)
{
	svg_text_at(w, x, y, "end", " class=\"ytick\"");
	svg_put(w, "10<tspan dy=\"-7\" font-size=\"12\">");
	if (k < 0)
		svg_put(w, "\xe2\x88\x92");
	svg_int(w, k < 0 ? -k : k);
	svg_put(w, "</tspan></text>\n");
}

static void
put_axes(svg &w, const log_scale &s)
{
	/* The sums with a wrapped factorial. */
	double wx = column_x(first_wrapped_terms) - 0.5 * (right - left) / columns;
	double ex = column_x(last_sum_terms) + 0.5 * (right - left) / columns;

	svg_put(w, "<rect class=\"wrapped\"");
	svg_at(w, "x", wx);
	svg_at(w, "y", nan_row - 14);
	svg_at(w, "width", ex - wx);
	svg_at(w, "height", zero_row + 14 - (nan_row - 14));
	svg_put(w, " fill=\"#EEEEEE\"/>\n");
	svg_segment(w, wx, nan_row - 14, wx, zero_row + 14,
	    "class=\"wrap\" stroke=\"#555555\" stroke-width=\"2\" stroke-dasharray=\"6 3\"");
	svg_text(w, wx + 6, top - 44 - 20, "start", " class=\"wrap-label\"",
	    "from 8 terms on, the factorials wrap in 32 bits \xe2\x86\x92");

	/* Rows at the edges, and the column past the axis. */
	svg_segment(w, left, top, right, top, "stroke=\"#888888\" stroke-width=\"1\"");
	svg_segment(w, left, bottom, right, bottom, "stroke=\"#888888\" stroke-width=\"1\"");
	svg_segment(w, left, top - 4, right, top - 4,
	    "stroke=\"#888888\" stroke-width=\"1\" stroke-dasharray=\"2 3\"");
	svg_segment(w, left, bottom + 4, right, bottom + 4,
	    "stroke=\"#888888\" stroke-width=\"1\" stroke-dasharray=\"2 3\"");
	svg_text(w, left - 10, nan_row + 5, "end", " class=\"row\"", "NaN");
	svg_text(w, left - 10, inf_row + 7, "end", " class=\"row\" font-size=\"22\"", "\xe2\x88\x9e");
	svg_text(w, left - 10, zero_row + 5, "end", " class=\"row\"", "0");
	double bx = column_x(beyond_column) - 0.5 * (right - left) / columns;
	svg_segment(w, bx, nan_row - 14, bx, zero_row + 14,
	    "stroke=\"#555555\" stroke-width=\"1\" stroke-dasharray=\"2 3\"");

	/* The scale. */
	for (int k = s.lo; k <= s.hi; k++) {
		double y = decade_y(s, k);
		if ((k - s.lo) % s.step != 0) {
			if (s.step <= 2)
				svg_segment(w, left - 4, y, left, y, "stroke=\"#333333\" stroke-width=\"1\"");
			continue;
		}
		if (k > s.lo && k < s.hi)
			svg_segment(w, left, y, right, y, "stroke=\"#DDDDDD\" stroke-width=\"1\"");
		svg_segment(w, left - 8, y, left, y, "stroke=\"#333333\" stroke-width=\"1\"");
		put_power(w, left - 12, y + 6, k);
	}
	svg_segment(w, left, nan_row - 14, left, zero_row + 14, "stroke=\"#333333\" stroke-width=\"1.5\"");
	svg_segment(w, left, zero_row + 14, right, zero_row + 14, "stroke=\"#333333\" stroke-width=\"1.5\"");
	for (int t = 0; t <= last_sum_terms; t += 2) {
		double x = column_x(t);
		char b[12];
		svg_segment(w, x, zero_row + 14, x, zero_row + 22, "stroke=\"#333333\" stroke-width=\"1\"");
		*put_int(b, t) = '\0';
		svg_text(w, x, zero_row + 40, "middle", " class=\"xtick\"", b);
	}
	svg_text(w, column_x(beyond_column), zero_row + 40, "middle", " class=\"xtick\"", "more");
	svg_text(w, column_x(beyond_column), zero_row + 58, "middle", " font-size=\"12\"", "or none");
	svg_text(w, (left + right) / 2, zero_row + 66, "middle", " class=\"axis\"",
	    "terms in the sum (n + 2 for cos_N(x, n))");
	svg_put(w, "<text class=\"axis\" text-anchor=\"middle\" transform=\"translate(28 ");
	svg_fix(w, (top + bottom) / 2);
	svg_put(w, ") rotate(-90)\">error |cos_N(x, n) \xe2\x88\x92 cos(x)|</text>\n");
}

/*
 * The stroke of the case's lines; the yellow, pale on white, is drawn
 * over a grey edge (pass 0) that the others do without.
 */
static const char halo_grey[] = "#666666";

static int
first_pass(int style)
{
	return colour[style][1] == 'F' ? 0 : 1;
}

static void
put_style(svg &w, int style, int pass)
{
	svg_put(w, " fill=\"none\" stroke=\"");
	svg_put(w, pass == 0 ? halo_grey : colour[style]);
	svg_put(w, pass == 0 ? "\" stroke-width=\"4.5\"" : "\" stroke-width=\"2.5\"");
	if (dashes[style][0] != 'n') {
		svg_put(w, " stroke-dasharray=\"");
		svg_put(w, dashes[style]);
		svg_put(w, "\"");
	}
}

/* The case's line, through each run of errors on the scale. */
static void
put_case_line(svg &w, const log_scale &s, const shown_case &c)
{
	const int m = last_sum_terms - first_sum_terms + 1;

	for (int n = 0, k; n < m; n = k + 1) {
		for (k = n; k < m && place_of(c.e[k]) == on_scale; k++)
			;
		for (int pass = first_pass(c.style); k - n >= 2 && pass < 2; pass++) {
			svg_open(w, "polyline", pass == 0 ? "halo" : "line");
			svg_put(w, " data-case=\"");
			svg_int(w, c.c->case_no);
			svg_put(w, "\"");
			put_style(w, c.style, pass);
			svg_put(w, " points=\"");
			for (int j = n; j < k; j++) {
				if (j > n)
					svg_put(w, " ");
				svg_fix(w, column_x(j + first_sum_terms));
				svg_put(w, ",");
				svg_fix(w, scale_y(s, c.e[j]));
			}
			svg_put(w, "\"/>\n");
		}
	}
}

static void
put_case_points(svg &w, const log_scale &s, const shown_case &c)
{
	svg_put(w, "<g class=\"points\" data-case=\"");
	svg_int(w, c.c->case_no);
	svg_put(w, "\">\n");
	for (int n = 0; n <= last_sum_terms - first_sum_terms; n++)
		put_point(w, s, c.style, n + first_sum_terms, c.e[n]);
	if (c.at < first_sum_terms || c.at > last_sum_terms)
		put_point(w, s, c.style, c.at, c.r);
	svg_put(w, "</g>\n");
}

/* A ring round the point of the case's own result. */
static void
put_result_ring(svg &w, const log_scale &s, const shown_case &c)
{
	double x, y;

	point_at(s, c.style, c.at, c.r, &x, &y);
	svg_put(w, "<circle class=\"result\" data-case=\"");
	svg_int(w, c.c->case_no);
	svg_put(w, "\"");
	svg_at(w, "cx", x);
	svg_at(w, "cy", y);
	svg_at(w, "r", place_of(c.r) == on_scale ? 10 : 6);
	svg_put(w, " fill=\"none\" stroke=\"");
	svg_put(w, colour[c.style]);
	svg_put(w, "\" stroke-width=\"2.5\"/>\n");
}

static void
put_legend(svg &w, const shown_case &c, int i)
{
	const case_outcome &o = *c.c;
	double y = legend_y + i * legend_step;
	text_line t = {{0}, 0};

	for (int pass = first_pass(c.style); pass < 2; pass++) {
		svg_put(w, "<line");
		svg_at(w, "x1", legend_x);
		svg_at(w, "y1", y);
		svg_at(w, "x2", legend_x + 44);
		svg_at(w, "y2", y);
		put_style(w, c.style, pass);
		svg_put(w, "/>\n");
	}
	put_marker(w, c.style, legend_x + 22, y, 5, "key");
	svg_add(t, "case ");
	svg_add_int(t, o.case_no);
	svg_add(t, ": x = ");
	svg_add_real(t, o.x);
	svg_fit(w, legend_x + 56, y + 5, "legend", 15, width - 10 - (legend_x + 56), t);
	t.n = 0;
	svg_add(t, "type ");
	svg_add_int(t, o.type);
	svg_add(t, o.type == 1 ? ", term count " : ", tolerance ");
	svg_add_real(t, o.parameter);
	if (o.terms == -1) {
		svg_add(t, ": no sum, wrote \xe2\x88\x92" "1");
	} else if (o.type == 2 && o.terms == 0) {
		svg_add(t, ": the fixed 0.0");
	} else {
		svg_add(t, ": ");
		svg_add_int(t, o.terms);
		svg_add(t, o.terms == 1 ? " term" : " terms");
	}
	svg_fit(w, legend_x + 56, y + 23, "detail", 13, width - 10 - (legend_x + 56), t);
}

int
plot_write(const plot &p, out_file &o)
{
	shown_case sc[plot_most];
	int k = 0, slots = p.n_chosen != 0 ? p.n_chosen : plot_most;
	svg w;

	for (int i = 0; i < slots; i++)
		if (p.seen[i] && p.shown[i].evaluated) {
			take_case(sc[k], p.shown[i], k);
			k++;
		}
	log_scale s = scale_of(sc, k);
	int height = notes_y + note_step * plot_notes(nullptr, p, sc, k);
	text_line box = {{0}, 0};

	svg_add(box, "0 0 ");
	svg_add_int(box, width);
	svg_add(box, " ");
	svg_add_int(box, height);
	svg_start(w, o);
	svg_put(w, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"");
	svg_at(w, "width", width);
	svg_at(w, "height", height);
	svg_attr(w, "viewBox", box.s);
	svg_put(w, " font-family=\"sans-serif\" font-size=\"15\">\n"
	    "<title>Convergence of the cosine series</title>\n");
	svg_put(w, "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n");
	svg_put(w, "<text class=\"title\" x=\"24\" y=\"36\" font-size=\"22\" font-weight=\"bold\">"
	    "The cosine series: error of each partial sum against cos(x)</text>\n");
	plot_subtitle(w, p, sc, k);
	put_axes(w, s);
	for (int i = 0; i < k; i++)
		put_case_line(w, s, sc[i]);
	for (int i = 0; i < k; i++)
		put_case_points(w, s, sc[i]);
	for (int i = 0; i < k; i++)
		put_result_ring(w, s, sc[i]);
	for (int i = 0; i < k; i++)
		put_legend(w, sc[i], i);
	plot_notes(&w, p, sc, k);
	svg_put(w, "</svg>\n");
	if (out_flush(o))
		return 0;
	errno = o.errnum;
	return -1;
}
