#include "text_state.h"

#if NUMBER_TEXT_FAST
#include <langinfo.h>
#endif

int text_batch_plain = -1;

/*
 * Whether printf and strtod treat numbers as the fast path does: '.' as
 * the decimal point (LC_NUMERIC), and rounding to nearest.  Only to
 * nearest do 1 + 2^-60 and 1 - 2^-60 both round back to 1: upward
 * rounding takes the first to 1 + 2^-52, downward and toward zero take
 * the second to 1 - 2^-53.  Never without the fast path.
 */
static bool
plain_numbers(void)
{
#if NUMBER_TEXT_FAST
	/* 1 and 2^-60, exact; volatile, so that the sums are done at run time. */
	static volatile double one = 1.0, tiny = 1.0 / static_cast<double>(uint64_t{1} << 60);
	const char *radix = nl_langinfo(RADIXCHAR);

	return radix[0] == '.' && radix[1] == '\0' && one + tiny == one &&
	    one - tiny == one;
#else
	return false;
#endif
}

void
text_begin_batch(void)
{
	text_batch_plain = plain_numbers();
}

bool
text_look(void)
{
	text_begin_batch();
	return text_batch_plain != 0;
}
