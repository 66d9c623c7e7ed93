/*
 * The picture's words about the batch: the subtitle over the plot, which
 * counts the cases, and the notes under it, which say what the marks
 * cannot.
 */
#include "plot_parts.h"

#include "mingw_stdio.h"

int
plot_notes(svg *w, const plot &p, const shown_case *sc, int k)
{
	int n = 0;
	text_line t;
	auto note = [&](void) {
		if (w != nullptr)
			svg_fit(*w, left - 60, notes_y + n * note_step, "note", 15,
			    width - 20 - (left - 60), t);
		n++;
		t.n = 0;
	};

	t.n = 0;
	svg_add(t, "A ring marks the point of each case's own result. The rows NaN, "
	    "\xe2\x88\x9e and 0 hold errors that are not a number, infinite, or exactly 0.");
	note();
	svg_add(t, "Grey: sums with a term whose factorial wrapped in 32 bits (14! > 2\xc2\xb3\xc2\xb9); "
	    "from 19 terms on every sum is NaN.");
	note();
	for (int i = 0; i < k; i++) {
		const case_outcome &o = *sc[i].c;
		if (!sc[i].beyond)
			continue;
		svg_add(t, "case ");
		svg_add_int(t, o.case_no);
		if (o.terms == -1) {
			svg_add(t, ": the search found no sum and wrote \xe2\x88\x92" "1; "
			    "the error of \xe2\x88\x92" "1 is marked past the axis.");
		} else {
			svg_add(t, ": ");
			svg_add_int(t, o.terms);
			svg_add(t, " terms, past the axis; its result, ");
			svg_add_real(t, o.result);
			svg_add(t, ", is marked past the axis.");
		}
		note();
	}
	for (int i = 0; i < p.n_chosen; i++) {
		if (p.seen[i] && p.shown[i].evaluated)
			continue;
		svg_add(t, "case ");
		svg_add_int(t, p.chosen[i]);
		if (p.seen[i]) {
			svg_add(t, ": type ");
			svg_add_int(t, p.shown[i].type);
			svg_add(t, ", not evaluated, not shown.");
		} else {
			svg_add(t, ": not in the batch, not shown.");
		}
		note();
	}
	return n;
}

void
plot_subtitle(svg &w, const plot &p, const shown_case *sc, int k)
{
	text_line t = {{0}, 0};

	if (k == 0) {
		svg_add(t, "Shows no case");
	} else {
		svg_add(t, k == 1 ? "Shows case " : "Shows cases ");
		for (int i = 0; i < k; i++) {
			if (i > 0)
				svg_add(t, ", ");
			svg_add_int(t, sc[i].c->case_no);
		}
	}
	svg_add(t, " of ");
	svg_add_int(t, p.cases);
	svg_add(t, p.cases == 1 ? " case in the batch (" : " cases in the batch (");
	svg_add_int(t, p.evaluated);
	svg_add(t, " evaluated");
	svg_add(t, p.n_chosen == 0 ? "; the first ones shown)" : "; as chosen)");
	svg_fit(w, 24, 64, "shows", 16, width - 48, t);
}
