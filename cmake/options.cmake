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
