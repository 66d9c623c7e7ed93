// A line format made as the program makes its own, from the literal
// that FORMAT names: check.cmake compiles it with each format it tries.
#include "put_line.h"

static const line_format made = LINE_FORMAT(FORMAT);

int
main()
{
	return made.sig == 0;
}
