# MPFR (with GMP), for the tests and the table generators only: the
# program does not link it. cos_series_mpfr exists when it is found,
# and never in a cross build, whose tests could not run the generators.
if(CMAKE_CROSSCOMPILING OR TARGET cos_series_mpfr)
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
