# Runs one end-to-end case: cmake -DPROGRAM=... -DCASE_DIR=... -DWORK_DIR=...
#   [-DEMULATOR=...] [-DPLATFORM=linux|windows] -P run_case.cmake
#
# A case folder holds:
#   cos_input.dat         the case file (absent: there is none)
#   cos_output.dat        the expected result file (absent: it must not exist)
#   cos_output.dat.before a result file placed in the folder before the run
#   stdout, stderr        the expected standard output and error (absent: empty)
#   status                the expected exit status
#   setup                 fixture words, one per line:
#                           input-is-directory   cos_input.dat is a directory
#                           output-is-directory  cos_output.dat is a directory
#                           output-is-full       cos_output.dat is /dev/full
#                           stdout-is-full       standard output is /dev/full
#   NAME.windows          replaces NAME on Windows
#   skip.windows          the reason the case has no meaning on Windows
# On Windows every expected line ends in CR LF, as the text streams write it.
cmake_minimum_required(VERSION 3.25)

if(NOT PLATFORM)
  set(PLATFORM linux)
endif()

if(PLATFORM STREQUAL "windows" AND EXISTS "${CASE_DIR}/skip.windows")
  file(READ "${CASE_DIR}/skip.windows" reason)
  message("skipped on Windows: ${reason}")
  return()
endif()

# The expected text of NAME for this platform, or "" when there is none.
function(expected name out_var)
  set(path "${CASE_DIR}/${name}")
  if(PLATFORM STREQUAL "windows" AND EXISTS "${path}.windows")
    set(path "${path}.windows")
  endif()
  set(text "")
  if(EXISTS "${path}")
    file(READ "${path}" text)
  endif()
  if(PLATFORM STREQUAL "windows")
    string(REPLACE "\n" "\r\n" text "${text}")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

set(failures 0)
function(compare what want got)
  if(NOT want STREQUAL got)
    string(HEX "${want}" want_hex)
    string(HEX "${got}" got_hex)
    message("${what} differs.\n--- expected ---\n${want}--- actual ---\n${got}"
            "--- expected (hex) ---\n${want_hex}\n--- actual (hex) ---\n${got_hex}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

set(setup "")
if(EXISTS "${CASE_DIR}/setup")
  file(STRINGS "${CASE_DIR}/setup" setup)
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(EXISTS "${CASE_DIR}/cos_input.dat")
  file(COPY_FILE "${CASE_DIR}/cos_input.dat" "${WORK_DIR}/cos_input.dat")
endif()
if(EXISTS "${CASE_DIR}/cos_output.dat.before")
  file(COPY_FILE "${CASE_DIR}/cos_output.dat.before" "${WORK_DIR}/cos_output.dat")
endif()
if("input-is-directory" IN_LIST setup)
  file(MAKE_DIRECTORY "${WORK_DIR}/cos_input.dat")
endif()
if("output-is-directory" IN_LIST setup)
  file(MAKE_DIRECTORY "${WORK_DIR}/cos_output.dat")
endif()
if("output-is-full" IN_LIST setup)
  file(CREATE_LINK /dev/full "${WORK_DIR}/cos_output.dat" SYMBOLIC)
endif()

set(stdout_args OUTPUT_VARIABLE got_stdout)
if("stdout-is-full" IN_LIST setup)
  set(stdout_args OUTPUT_FILE /dev/full)
  set(got_stdout "")
endif()
execute_process(COMMAND ${EMULATOR} "${PROGRAM}"
  WORKING_DIRECTORY "${WORK_DIR}"
  INPUT_FILE /dev/null
  ${stdout_args}
  ERROR_VARIABLE got_stderr
  RESULT_VARIABLE got_status)

file(READ "${CASE_DIR}/status" want_status)
string(STRIP "${want_status}" want_status)
compare("exit status" "${want_status}\n" "${got_status}\n")
expected(stdout want_stdout)
compare("standard output" "${want_stdout}" "${got_stdout}")
expected(stderr want_stderr)
compare("standard error" "${want_stderr}" "${got_stderr}")

set(result "${WORK_DIR}/cos_output.dat")
if(EXISTS "${CASE_DIR}/cos_output.dat" OR EXISTS "${CASE_DIR}/cos_output.dat.windows")
  if(IS_DIRECTORY "${result}" OR NOT EXISTS "${result}")
    compare("result file" "a file" "no file")
  else()
    expected(cos_output.dat want_result)
    file(READ "${result}" got_result)
    compare("result file" "${want_result}" "${got_result}")
  endif()
elseif(NOT setup MATCHES "output-is-(directory|full)" AND EXISTS "${result}")
  compare("result file" "no file" "a file")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} difference(s) in case ${CASE_DIR}")
endif()
