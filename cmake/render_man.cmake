# Renders a manual page as plain text, with no overstrikes or escapes:
#   cmake -DGROFF=... -DPAGE=... -DTEXT=... -P render_man.cmake
execute_process(COMMAND "${GROFF}" -man -Tascii -P-c -P-b -P-u "${PAGE}"
  OUTPUT_FILE "${TEXT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${TEXT}")
  message(FATAL_ERROR "groff failed on ${PAGE}: ${rc}")
endif()
