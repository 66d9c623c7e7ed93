# GTest::gtest_main for the unit tests. A cross build (MinGW, aarch64,
# s390x) finds no GoogleTest for its target, unless its sysroot holds
# one; Debian's googletest ships its sources, built here as they are,
# quiet and installing nothing.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()
find_package(GTest QUIET)
if(GTest_FOUND)
  return()
endif()
set(COS_SERIES_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "GoogleTest's sources, built when no GoogleTest is found (a cross build)")
if(NOT EXISTS ${COS_SERIES_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest for ${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR} "
    "and no sources of it in "
    "${COS_SERIES_GTEST_SOURCE_DIR}: install googletest, set COS_SERIES_GTEST_SOURCE_DIR, "
    "or turn COS_SERIES_UNIT_TESTS off.")
endif()
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
add_subdirectory(${COS_SERIES_GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
# Without std::mutex (MinGW's win32 thread model) GoogleTest gets its one
# use of it from a header of ours, first on the path.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <mutex>\nint main() { std::mutex m; m.lock(); m.unlock(); }"
  COS_SERIES_STD_MUTEX)
foreach(lib gtest gtest_main)
  target_compile_options(${lib} PRIVATE -w)
  if(NOT COS_SERIES_STD_MUTEX)
    target_include_directories(${lib} BEFORE PUBLIC ${CMAKE_CURRENT_LIST_DIR}/gtest-win32-threads)
  endif()
endforeach()
