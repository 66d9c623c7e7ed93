# Small INTERFACE targets that carry the project's compile options.

# The Windows results are checked against the text of msvcrt.dll
# (1.#INF00, -1.#IND00). MSVC links the UCRT, as does a MinGW-w64 made
# for it, and the UCRT prints infinities and NaN as inf and nan instead.
if(MSVC)
  message(FATAL_ERROR "cos_series does not build with MSVC: its Windows output is the text "
    "of msvcrt.dll, and MSVC's C runtime, the UCRT, prints infinities and NaN differently "
    "(inf and nan, not 1.#INF00 and -1.#IND00). Use MinGW-w64 with msvcrt "
    "(cmake/mingw-w64-i686.cmake, preset windows).")
endif()
if(MINGW)
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <stdio.h>\n#ifdef _UCRT\n#error UCRT\n#endif\nint main() { return 0; }"
    COS_SERIES_MSVCRT)
  if(NOT COS_SERIES_MSVCRT)
    message(FATAL_ERROR "This MinGW-w64 links the UCRT, which prints infinities and NaN "
      "differently from msvcrt.dll, the runtime the Windows output is checked against.")
  endif()
endif()
# The options below are those of g++ and clang++.
set(_gnu_like GNU Clang AppleClang)
list(JOIN _gnu_like , _ids)
set(_gnu_like_genex "$<CXX_COMPILER_ID:${_ids}>")
if(NOT CMAKE_CXX_COMPILER_ID IN_LIST _gnu_like)
  message(WARNING "${CMAKE_CXX_COMPILER_ID} gets none of the warning or IEEE 754 options "
    "(cmake/options.cmake); its results may differ from the g++ build in the last bits.")
endif()

# Warnings, clean under -Werror with both g++ and clang++.
add_library(cos_series_warnings INTERFACE)
set(_flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wdouble-promotion
  $<$<BOOL:${COS_SERIES_WERROR}>:-Werror>)
target_compile_options(cos_series_warnings INTERFACE "$<${_gnu_like_genex}:${_flags}>")

# Plain IEEE 754 double arithmetic: each operation rounded on its own,
# never fused into an FMA, so every build gives the same bits.
add_library(cos_series_ieee INTERFACE)
set(_flags -ffp-contract=off)
# 32-bit x86: SSE2 rounds each operation to double, as x86-64 does, so
# the Windows build gives the same bits as the 64-bit one; the x87 would
# hold intermediates at 80 bits and round them twice. It is also why the
# 32-bit program needs a Pentium 4 or later.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  list(APPEND _flags -msse2 -mfpmath=sse)
endif()
target_compile_options(cos_series_ieee INTERFACE "$<${_gnu_like_genex}:${_flags}>")
# MinGW: the formatted streams of the Windows C runtime itself (msvcrt),
# not MinGW's replacements, so the text is what that runtime gives.
if(MINGW)
  target_compile_definitions(cos_series_ieee INTERFACE __USE_MINGW_ANSI_STDIO=0)
endif()

# AddressSanitizer and UBSan, every report fatal.  float-cast-overflow
# is named because g++ leaves it out of "undefined"; division by zero is
# not checked, since its IEEE 754 result is the intended one.
add_library(cos_series_sanitizers INTERFACE)
if(COS_SERIES_SANITIZE)
  set(_san -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  target_compile_options(cos_series_sanitizers INTERFACE ${_san})
  target_link_options(cos_series_sanitizers INTERFACE ${_san})
endif()

# Coverage for libFuzzer on everything the fuzzer links.
if(COS_SERIES_FUZZ)
  target_compile_options(cos_series_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()

# The text and the driver are many small writers and readers, which
# -O3's inlining and unrolling make a third larger: pages of code that
# cost more resident memory than the instructions they save, which
# here are none.  A release build makes them at -O2 (the series keeps
# -O3, which unrolls its sum), each function in a section of its own,
# so that the program's link drops those it never calls.
add_library(cos_series_compact INTERFACE)
target_compile_options(cos_series_compact INTERFACE "$<${_gnu_like_genex}:-ffunction-sections>")
target_link_options(cos_series_compact INTERFACE "$<${_gnu_like_genex}:-Wl,--gc-sections>")

# A release build's level is one flag on each command line, chosen here:
# -O2 for what links cos_series_compact, -O3 for the rest.  The build
# type's own level is taken out of its flags in this project, so that
# no two levels meet on a line, where the last would win.
set(_level "$<IF:$<IN_LIST:cos_series_compact,$<TARGET_PROPERTY:LINK_LIBRARIES>>,-O2,-O3>")
if(CMAKE_CXX_COMPILER_ID IN_LIST _gnu_like)
  string(REGEX REPLACE "(^| )-O[0-9gsz]*" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
endif()

# The hardening that a distribution builds its programs with, and that
# its checks (lintian, hardening-check) look for. On Linux: canaries in
# the functions that hold arrays, the C library's checked calls where a
# buffer's size is known, a position-independent program, and every
# relocation done before main, its table then read-only. The level of
# _FORTIFY_SOURCE is that of the distribution, as dpkg-buildflags gives
# it where it is found (2 on Debian 12), else 2; it needs an optimised
# build, and the sanitizers check the same calls in their own way. On
# Windows: an .exe that may be loaded at any address (ASLR) and whose
# data is not executable (DEP).
add_library(cos_series_hardening INTERFACE)
if(WIN32)
  target_link_options(cos_series_hardening INTERFACE
    "$<${_gnu_like_genex}:LINKER:--dynamicbase;LINKER:--nxcompat>")
else()
  if(NOT DEFINED CACHE{COS_SERIES_FORTIFY})
    set(_fortify 2)
    find_program(COS_SERIES_DPKG_BUILDFLAGS dpkg-buildflags)
    mark_as_advanced(COS_SERIES_DPKG_BUILDFLAGS)
    if(COS_SERIES_DPKG_BUILDFLAGS)
      execute_process(COMMAND ${COS_SERIES_DPKG_BUILDFLAGS} --get CPPFLAGS
        OUTPUT_VARIABLE _cppflags ERROR_QUIET)
      if(_cppflags MATCHES "-D_FORTIFY_SOURCE=([0-9])")
        set(_fortify ${CMAKE_MATCH_1})
      endif()
    endif()
    set(COS_SERIES_FORTIFY ${_fortify} CACHE STRING "Level of _FORTIFY_SOURCE in an optimised build")
  endif()
  set(_flags -fstack-protector-strong -fPIE)
  if(NOT COS_SERIES_SANITIZE AND COS_SERIES_FORTIFY)
    # -U first: some compilers define a level of their own.
    list(APPEND _flags
      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${COS_SERIES_FORTIFY}>")
  endif()
  target_compile_options(cos_series_hardening INTERFACE "$<${_gnu_like_genex}:${_flags}>")
  target_link_options(cos_series_hardening INTERFACE
    "$<${_gnu_like_genex}:$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>;LINKER:-z,relro;LINKER:-z,now>")
endif()

add_library(cos_series_options INTERFACE)
target_compile_options(cos_series_options INTERFACE
  "$<${_gnu_like_genex}:$<$<CONFIG:Release>:${_level}>>")
target_link_libraries(cos_series_options INTERFACE
  cos_series_warnings cos_series_ieee cos_series_sanitizers cos_series_hardening)
