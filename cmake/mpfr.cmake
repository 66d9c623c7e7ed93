# MPFR (with GMP), for the tests and the table generators only: the
# program does not link it. cos_series_mpfr exists when it is found.
if(TARGET cos_series_mpfr)
  return()
endif()
# A Linux cross build takes the target's MPFR where Debian's multiarch
# packages put it (libmpfr-dev:arm64 and libgmp-dev:arm64), which its
# cross compiler searches by itself, outside its sysroot; its tests run
# under qemu-user. Where there is none (MinGW; s390x, for which
# .ci/provision can install none) the native and arm64 builds run the
# oracles.
if(CMAKE_CROSSCOMPILING)
  if(WIN32 OR NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(STATUS "MPFR not looked for in this cross build: the cosine's oracle tests and table checks are off")
    return()
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LIBRARIES mpfr gmpxx gmp)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles([[
#include <gmpxx.h>
#include <mpfr.h>
int main() { mpz_class z = 1; mpfr_t x; mpfr_init2(x, 64); mpfr_clear(x); return z.get_si() - 1; }]]
    COS_SERIES_TARGET_MPFR)
  unset(CMAKE_REQUIRED_LIBRARIES)
  unset(CMAKE_REQUIRED_QUIET)
  if(COS_SERIES_TARGET_MPFR)
    add_library(cos_series_mpfr INTERFACE)
    target_link_libraries(cos_series_mpfr INTERFACE mpfr gmpxx gmp)
    message(STATUS "MPFR for ${CMAKE_SYSTEM_PROCESSOR}: the cosine's oracle tests and table checks are on")
  else()
    message(STATUS "No MPFR for ${CMAKE_SYSTEM_PROCESSOR} (libmpfr-dev:ARCH, libgmp-dev:ARCH): "
      "the cosine's oracle tests and table checks are off")
  endif()
  return()
endif()
find_path(COS_SERIES_MPFR_INCLUDE mpfr.h)
find_path(COS_SERIES_GMPXX_INCLUDE gmpxx.h)
find_library(COS_SERIES_MPFR_LIBRARY mpfr)
find_library(COS_SERIES_GMPXX_LIBRARY gmpxx)
find_library(COS_SERIES_GMP_LIBRARY gmp)
mark_as_advanced(COS_SERIES_MPFR_INCLUDE COS_SERIES_GMPXX_INCLUDE COS_SERIES_MPFR_LIBRARY
  COS_SERIES_GMPXX_LIBRARY COS_SERIES_GMP_LIBRARY)
if(COS_SERIES_MPFR_INCLUDE AND COS_SERIES_GMPXX_INCLUDE AND COS_SERIES_MPFR_LIBRARY
    AND COS_SERIES_GMPXX_LIBRARY AND COS_SERIES_GMP_LIBRARY)
  add_library(cos_series_mpfr INTERFACE)
  target_include_directories(cos_series_mpfr SYSTEM INTERFACE ${COS_SERIES_MPFR_INCLUDE}
    ${COS_SERIES_GMPXX_INCLUDE})
  target_link_libraries(cos_series_mpfr INTERFACE ${COS_SERIES_MPFR_LIBRARY} ${COS_SERIES_GMPXX_LIBRARY}
    ${COS_SERIES_GMP_LIBRARY})
  message(STATUS "MPFR: ${COS_SERIES_MPFR_LIBRARY}; the cosine's oracle tests and table checks are on")
else()
  message(STATUS "MPFR not found: the cosine's oracle tests and table checks are off")
endif()
