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

add_library(cos_series_sanitizers INTERFACE)
if(COS_SERIES_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(cos_series_sanitizers INTERFACE ${_san})
  target_link_options(cos_series_sanitizers INTERFACE ${_san})
endif()

add_library(cos_series_options INTERFACE)
target_link_libraries(cos_series_options INTERFACE
  cos_series_warnings cos_series_ieee cos_series_sanitizers)
