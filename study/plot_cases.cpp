/*
 * Which cases a picture shows: the list asked for, read and checked
 * here, or the first that are evaluated; and the outcome of each, taken
 * as the batch goes.
 */
#include "plot.h"

#include "digits.h"

const char plot_list_rule[] = "is not a list of up to " PLOT_MOST_TEXT " case numbers";

bool
plot_list(const char *s, int32_t *chosen, int &n)
{
	const char *p = s;

	n = 0;
	do {
		int64_t v = 0;
		if (!is_digit(*p) || n == plot_most)
			return false;
		for (; is_digit(*p); p++)
			if ((v = v * 10 + (*p - '0')) > INT32_MAX)
				return false;
		if (v == 0)
			return false;
		for (int i = 0; i < n; i++)
			if (chosen[i] == v)
				return false;
		chosen[n++] = static_cast<int32_t>(v);
	} while (*p++ == ',');
	return p[-1] == '\0';
}

void
plot_start(plot &p, const int32_t *chosen, int n)
{
	p.n_chosen = n;
	for (int i = 0; i < n; i++)
		p.chosen[i] = chosen[i];
	for (int i = 0; i < plot_most; i++)
		p.seen[i] = false;
	p.cases = 0;
	p.evaluated = 0;
}

/* Keeps c as slot i shows it, without its texts, which do not last. */
static void
keep_shown(plot &p, int i, const case_outcome &c)
{
	p.shown[i] = c;
	p.shown[i].x_text = p.shown[i].parameter_text = nullptr;
	p.seen[i] = true;
}

void
plot_case(plot &p, const case_outcome &c)
{
	p.cases++;
	if (c.evaluated)
		p.evaluated++;
	if (p.n_chosen == 0) {
		if (c.evaluated && p.evaluated <= plot_most)
			keep_shown(p, static_cast<int>(p.evaluated - 1), c);
		return;
	}
	for (int i = 0; i < p.n_chosen; i++)
		if (p.chosen[i] == c.case_no && !p.seen[i])
			keep_shown(p, i, c);
}
