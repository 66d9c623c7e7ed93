#include "line_format.h"

#include <stdint.h>

#include "digits.h"

/* The format fmt refused: sig 0, and no short way. */
static line_format
refused_format(const char *fmt)
{
	line_format lf;

	memset(&lf, 0, sizeof lf);
	lf.fmt = fmt;
	lf.short_prec = -2;
	return lf;
}

line_format
line_format_of(const char *fmt)
{
	line_format lf = refused_format(fmt);
	int len = 0, max = 0, longest = 0;

	lf.sig = sig_none;
	for (const char *f = fmt; *f != '\0';) {
		if (*f == '%' && f[1] == '%') {
			if (len == line_text_max)
				goto refused;
			lf.text[len++] = '%';
			f += 2;
			continue;
		}
		if (*f != '%') {
			for (; *f != '\0' && *f != '%'; f++) {
				if (len == line_text_max)
					goto refused;
				lf.text[len++] = *f;
			}
			continue;
		}
		f++;
		int prec = -1;
		if (*f == 'd')
			f++;
		else {
			prec = 6;
			if (*f == '.') {
				f++;
				if (!is_digit(*f))
					goto refused;
				for (prec = 0; is_digit(*f); f++)
					if ((prec = prec * 10 + (*f - '0')) > 17)
						goto refused;
			}
			if (*f == 'l')
				f++;
			if (*f != 'f')
				goto refused;
			f++;
		}
		if (lf.nconv == line_conv_max)
			goto refused;
		lf.prec[lf.nconv] = static_cast<signed char>(prec);
		lf.sig = lf.sig << 2 | (prec < 0 ? kind_int : kind_fixed);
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
refused:
	return refused_format(fmt);
}
