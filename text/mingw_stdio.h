/*
 * Included last by each file that formats text: the build stops if a
 * header switched MinGW from the system C runtime's formatted streams
 * to its own, whose text for the same format differs (any C++ library
 * header, <windows.h>, MinGW's own <stdlib.h> under C++).
 */
#ifndef MINGW_STDIO_H
#define MINGW_STDIO_H

#if defined(__MINGW32__) && __USE_MINGW_ANSI_STDIO
#error "a header switched MinGW to its own stdio"
#endif

#endif
