# Compiles one_format.cpp with FORMAT, a C string literal, as its line
# format: EXPECT "compiles" fails unless it does, and "refused" unless
# the compiler stops with MESSAGE, that of the check of LINE_FORMAT.
#   cmake -DCXX=... -DTEXT=text/ -DCRMATH=crmath/ -DFORMAT=... -DEXPECT=... [-DMESSAGE=...] -P check.cmake
execute_process(COMMAND ${CXX} -std=c++11 -fsyntax-only -I${TEXT} -I${CRMATH} "-DFORMAT=${FORMAT}"
    ${CMAKE_CURRENT_LIST_DIR}/one_format.cpp
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${FORMAT} does not compile:\n${out}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "${FORMAT} compiles")
else()
  string(FIND "${out}" "${MESSAGE}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${FORMAT} fails, but not with \"${MESSAGE}\":\n${out}")
  endif()
endif()
