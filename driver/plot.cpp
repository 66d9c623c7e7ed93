#include "plot.h"

#include <errno.h>
#include <stdio.h>

#include "mingw_stdio.h"

void
plot_start(plot &p, const int32_t *chosen, int n)
{
	p.n_chosen = 0;
	for (int i = 0; i < n && p.n_chosen < plot_most; i++) {
		int j = 0;
		while (j < p.n_chosen && p.chosen[j] != chosen[i])
			j++;
		if (j == p.n_chosen)
			p.chosen[p.n_chosen++] = chosen[i];
	}
	for (int i = 0; i < plot_most; i++)
		p.seen[i] = false;
	p.cases = 0;
	p.evaluated = 0;
}

void
plot_case(plot &p, const case_outcome &c)
{
	p.cases++;
	if (c.evaluated)
		p.evaluated++;
	if (p.n_chosen == 0) {
		if (c.evaluated && p.evaluated <= plot_most) {
			p.shown[p.evaluated - 1] = c;
			p.seen[p.evaluated - 1] = true;
		}
		return;
	}
	for (int i = 0; i < p.n_chosen; i++)
		if (p.chosen[i] == c.case_no && !p.seen[i]) {
			p.shown[i] = c;
			p.seen[i] = true;
		}
}

int
plot_write(const plot &p, FILE *fp)
{
	(void)p;
	if (fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">\n"
	    "</svg>\n", fp) == EOF || fflush(fp) == EOF)
		return -1;
	return 0;
}
