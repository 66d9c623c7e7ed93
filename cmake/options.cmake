# Small INTERFACE targets that carry the project's compile options.

# Warnings, clean under -Werror with both g++ and clang++.
add_library(cos_series_warnings INTERFACE)
target_compile_options(cos_series_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wdouble-promotion
  $<$<BOOL:${COS_SERIES_WERROR}>:-Werror>)

# Plain IEEE 754 double arithmetic: each operation rounded on its own,
# never fused into an FMA, so every build gives the same bits.
add_library(cos_series_ieee INTERFACE)
target_compile_options(cos_series_ieee INTERFACE -ffp-contract=off)
# On 32-bit x86 the x87 would hold intermediates at 80 bits and round
# them differently; SSE2 rounds each operation to double, as x86-64 does.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  target_compile_options(cos_series_ieee INTERFACE -msse2 -mfpmath=sse)
endif()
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

add_library(cos_series_options INTERFACE)
target_link_libraries(cos_series_options INTERFACE
  cos_series_warnings cos_series_ieee cos_series_sanitizers)
