#include "line_format.h"

/*
 * fmt refused (sig 0, and no short way), or else laid out: format_sig
 * has bounded its conversions and text, and nothing is checked again.
 */
line_format
line_format_of(const char *fmt)
{
	line_format lf;
	int len = 0, max = 0, longest = 0;

	memset(&lf, 0, sizeof lf);
	lf.fmt = fmt;
	lf.short_prec = -2;
	if ((lf.sig = format_sig(fmt)) == 0)
		return lf;
	for (const char *f = fmt; *f != '\0';) {
		if (*f != '%' || f[1] == '%') {
			lf.text[len++] = *f;
			f += *f == '%' ? 2 : 1;
			continue;
		}
		int prec = format_prec(++f);
		f = conv_end(f);
		lf.prec[lf.nconv] = static_cast<signed char>(prec);
		max += prec < 0 ? int_max_len : fixed_max_len + prec;
		longest = len - lf.at[lf.nconv] > longest ? len - lf.at[lf.nconv] : longest;
		lf.at[++lf.nconv] = static_cast<unsigned char>(len);
	}
	lf.at[lf.nconv + 1] = static_cast<unsigned char>(len);
	for (int j = 0; j <= lf.nconv; j++)
		lf.len[j] = static_cast<unsigned char>(lf.at[j + 1] - lf.at[j]);
	lf.fast_max = len + max;
	lf.short_pieces = longest <= 16 && len - lf.at[lf.nconv] <= 16;
	lf.short_prec = lf.sig == sig_f && lf.short_pieces ? lf.prec[0] : -2;
	lf.result_shape = lf.sig == sig_dff && lf.short_pieces && len - lf.at[3] < 16 &&
	    lf.prec[1] == 3 && lf.prec[2] == 12;
	return lf;
}
