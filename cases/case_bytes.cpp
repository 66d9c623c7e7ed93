#include "case_bytes.h"

const unsigned char case_class[256] = {
	0, 0, 0, 0, 0, 0, 0, 0, 0, space_class, space_class | newline_class,
	space_class, space_class, space_class | newline_class, 0, 0,
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	space_class,
};
