# Renders a manual page as plain text, with no overstrikes or escapes and
# with CR LF line ends, for the Windows package:
#   cmake -DGROFF=... -DPAGE=... -DTEXT=... -P render_man.cmake
include(${CMAKE_CURRENT_LIST_DIR}/crlf.cmake)
execute_process(COMMAND "${GROFF}" -man -Tascii -P-c -P-b -P-u "${PAGE}"
  OUTPUT_FILE "${TEXT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${TEXT}")
  message(FATAL_ERROR "groff failed on ${PAGE}: ${rc}")
endif()
cos_series_crlf("${TEXT}" "${TEXT}")
