# Starts or stops the Wine the end-to-end cases run under:
#   cmake -DWINE=... -DPREFIX=... -DACTION=start|stop -P wine_prefix.cmake
# start: a fresh, throwaway prefix and a persistent wineserver for it,
# started here with its output to /dev/null, so that no case's wine
# starts one that writes into that case's captured streams.
get_filename_component(bin "${WINE}" DIRECTORY)
find_program(WINESERVER wineserver HINTS "${bin}" REQUIRED)
set(ENV{WINEPREFIX} "${PREFIX}")
set(ENV{WINEDEBUG} "-all")

execute_process(COMMAND "${WINESERVER}" -k OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND "${WINESERVER}" -w OUTPUT_QUIET ERROR_QUIET)
if(ACTION STREQUAL "stop")
  return()
endif()

file(REMOVE_RECURSE "${PREFIX}")
file(MAKE_DIRECTORY "${PREFIX}")
execute_process(COMMAND "${WINESERVER}" -p
  INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
execute_process(COMMAND "${WINE}" wineboot --init
  INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wineboot --init failed: ${rc}")
endif()
