# Runs one end-to-end case: cmake -DPROGRAM=... -DCASE_DIR=... -DWORK_DIR=...
#   [-DEMULATOR=...] [-DPLATFORM=linux|windows] [-DMADE_NAN=negative|positive]
#   -P run_case.cmake
# MADE_NAN is the sign of a NaN that the platform's arithmetic makes
# (inf - inf, 0 * inf): negative on x86 (the default), positive on
# aarch64 and s390x.
#
# A case folder holds:
#   cos_input.dat         the case file (absent: there is none)
#   cos_output.dat        the expected result file (absent: it must not exist)
#   cos_output.dat.before a result file placed in the folder before the run;
#                         with no expected cos_output.dat, it must keep its bytes
#   stdout, stderr        the expected standard output and error (absent: empty)
#   status                the expected exit status
#   args                  the program's arguments, one per line (absent: none);
#                         @RUN@ stands for the run folder's absolute path,
#                         @LF@ for a line feed
#   stdin                 the program's standard input (absent: the null device)
#   given/                files put in the run folder before the run (other
#                         names, names with spaces); each keeps its bytes,
#                         unless made/ holds what it becomes
#   unmade                names of files, one per line, that the run folder
#                         must not hold after the run
#   made/                 files the run folder must hold after the run, by
#                         name; a .csv is compared byte for byte on every
#                         platform (its rows end in CR LF everywhere), the
#                         others with the platform's line ends
#   setup                 fixture words, one per line:
#                           input-is-directory   cos_input.dat is a directory
#                           output-is-directory  cos_output.dat is a directory
#                           output-is-full       cos_output.dat is /dev/full
#                           output-is-null, input-is-null
#                                                cos_output.dat, cos_input.dat is /dev/null
#                           output-is-input-symlink, output-is-input-hardlink
#                                                cos_output.dat is a link to the case file
#                           stdout-is-full       standard output is /dev/full
#                           stdout-is-null       standard output is /dev/null
#                           stdout-is-file       standard output is the file
#                                                stdout.dat in the run folder
#                           stdout-exact         standard output is compared
#                                                byte for byte on every platform,
#                                                as a .csv in made/ is
#                           stdin-closed, stdout-closed, stderr-closed
#                                                the program starts with that descriptor closed
#                           stderr-to-stdout     standard error is standard output,
#                                                one combined log in stdout
#   NAME.windows          replaces NAME on Windows (args too)
#   absent.windows        names of expected files that do not exist on Windows
#   skip.windows          the reason the case has no meaning on Windows
#   made-nan              names of expected files, one per line, whose every
#                         -nan is a NaN that the arithmetic made: where
#                         MADE_NAN is positive, the C library prints it nan,
#                         and each -nan of them is read as nan.  A NaN read
#                         from the case file keeps its sign everywhere.
#   wine-text             a note, not compared: which expected files hold Wine's
#                         exact text of a number printed with 18 or more
#                         significant digits, which Windows' own msvcrt.dll
#                         prints with 17 and zeros.  On Windows an expected
#                         result file or standard output with such a number
#                         needs it.
# On Windows every expected line ends in CR LF, as the text streams write
# it.  Bytes are compared exactly, as hex: file(READ) as text drops CRs.
# The case file must keep its bytes in every case.
cmake_minimum_required(VERSION 3.25)

if(NOT PLATFORM)
  set(PLATFORM linux)
endif()
if(NOT MADE_NAN)
  set(MADE_NAN negative)
endif()

if(PLATFORM STREQUAL "windows" AND EXISTS "${CASE_DIR}/skip.windows")
  file(READ "${CASE_DIR}/skip.windows" reason)
  message("skipped on Windows: ${reason}")
  return()
endif()

set(absent "")
if(PLATFORM STREQUAL "windows" AND EXISTS "${CASE_DIR}/absent.windows")
  file(STRINGS "${CASE_DIR}/absent.windows" absent)
endif()
set(made_nan "")
if(EXISTS "${CASE_DIR}/made-nan")
  file(STRINGS "${CASE_DIR}/made-nan" made_nan)
endif()
# Each file that made-nan names holds a -nan, on every platform: a list
# that a change of the case has left behind fails.
foreach(name IN LISTS made_nan)
  set(text "")
  if(EXISTS "${CASE_DIR}/${name}")
    file(READ "${CASE_DIR}/${name}" text)
  endif()
  if(NOT text MATCHES "-nan")
    message(FATAL_ERROR "made-nan names ${name}, which holds no -nan")
  endif()
endforeach()
if(NOT MADE_NAN STREQUAL "positive")
  set(made_nan "")
endif()

# The path of the expected file NAME for this platform, or "" for none.
function(expected_path name out_var)
  set(path "${CASE_DIR}/${name}")
  if(PLATFORM STREQUAL "windows" AND EXISTS "${path}.windows")
    set(path "${path}.windows")
  endif()
  if(NOT EXISTS "${path}" OR name IN_LIST absent)
    set(path "")
  endif()
  set(${out_var} "${path}" PARENT_SCOPE)
endfunction()

set(failures 0)

# Compares the expected file NAME with the bytes of the file GOT, and on a
# difference prints both, as text and as hex.  With EXACT, the expected
# bytes are not given the platform's line ends.
function(compare what name got)
  expected_path(${name} path)
  set(want "")
  if(path)
    file(READ "${path}" want)
  endif()
  if(name IN_LIST made_nan)
    string(REPLACE "-nan" "nan" want "${want}")
  endif()
  if(PLATFORM STREQUAL "windows" AND NOT "EXACT" IN_LIST ARGN)
    string(REPLACE "\n" "\r\n" want "${want}")
  endif()
  string(HEX "${want}" want_hex)
  if(path AND "EXACT" IN_LIST ARGN AND NOT name IN_LIST made_nan)
    file(READ "${path}" want_hex HEX)
  endif()
  set(got_hex "")
  set(got_text "")
  if(EXISTS "${got}")
    file(READ "${got}" got_hex HEX)
    file(READ "${got}" got_text)
  endif()
  if(NOT want_hex STREQUAL got_hex)
    message("${what} differs.\n--- expected ---\n${want}--- actual ---\n${got_text}"
            "--- expected (hex) ---\n${want_hex}\n--- actual (hex) ---\n${got_hex}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

# Checks that the file AFTER still holds the bytes of the file BEFORE.
function(unchanged what before_file after_file)
  file(READ "${before_file}" before HEX)
  set(after "")
  if(EXISTS "${after_file}")
    file(READ "${after_file}" after HEX)
  endif()
  if(NOT before STREQUAL after)
    message("${what} changed, and should not.\n--- before (hex) ---\n${before}\n"
            "--- after (hex) ---\n${after}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

set(setup "")
if(EXISTS "${CASE_DIR}/setup")
  file(STRINGS "${CASE_DIR}/setup" setup)
endif()

# The run happens in WORK_DIR/run; the captured streams stay beside it.
set(run "${WORK_DIR}/run")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${run}")
if(EXISTS "${CASE_DIR}/cos_input.dat")
  file(COPY_FILE "${CASE_DIR}/cos_input.dat" "${run}/cos_input.dat")
endif()
if(EXISTS "${CASE_DIR}/cos_output.dat.before")
  file(COPY_FILE "${CASE_DIR}/cos_output.dat.before" "${run}/cos_output.dat")
endif()
if(IS_DIRECTORY "${CASE_DIR}/given")
  file(COPY "${CASE_DIR}/given/" DESTINATION "${run}")
endif()
if("input-is-directory" IN_LIST setup)
  file(MAKE_DIRECTORY "${run}/cos_input.dat")
endif()
if("output-is-directory" IN_LIST setup)
  file(MAKE_DIRECTORY "${run}/cos_output.dat")
endif()
if("output-is-full" IN_LIST setup)
  file(CREATE_LINK /dev/full "${run}/cos_output.dat" SYMBOLIC)
endif()
if("output-is-null" IN_LIST setup)
  file(CREATE_LINK /dev/null "${run}/cos_output.dat" SYMBOLIC)
endif()
if("input-is-null" IN_LIST setup)
  file(CREATE_LINK /dev/null "${run}/cos_input.dat" SYMBOLIC)
endif()
if("output-is-input-symlink" IN_LIST setup)
  file(CREATE_LINK cos_input.dat "${run}/cos_output.dat" SYMBOLIC)
endif()
if("output-is-input-hardlink" IN_LIST setup)
  file(CREATE_LINK "${run}/cos_input.dat" "${run}/cos_output.dat")
endif()

# Closed descriptors, and standard error on standard output: the shell
# sets them and then becomes the program, under the emulator where there
# is one.
set(args "")
expected_path(args args_path)
if(args_path)
  file(STRINGS "${args_path}" args)
endif()
# @RUN@ in an argument is the run folder's absolute path; on Windows by
# the drive Z:, which Wine maps to the root, and with backslashes.
set(run_path "${run}")
if(PLATFORM STREQUAL "windows")
  string(REPLACE "/" "\\" run_path "Z:${run}")
endif()
set(given_args "${args}")
set(args "")
foreach(arg IN LISTS given_args)
  string(REPLACE "@RUN@" "${run_path}" arg "${arg}")
  string(REPLACE "@LF@" "\n" arg "${arg}")
  list(APPEND args "${arg}")
endforeach()
set(command ${EMULATOR} "${PROGRAM}" ${args})
set(closing "")
set(streams stdin stdout stderr)
foreach(fd RANGE 2)
  list(GET streams ${fd} stream)
  if("${stream}-closed" IN_LIST setup)
    string(APPEND closing " ${fd}>&-")
  endif()
endforeach()
if("stderr-to-stdout" IN_LIST setup)
  string(APPEND closing " 2>&1")
endif()
if(closing)
  set(command sh -c "exec \"$@\"${closing}" sh ${command})
endif()

set(stdout "${WORK_DIR}/stdout")
if("stdout-is-full" IN_LIST setup)
  set(stdout /dev/full)
elseif("stdout-is-null" IN_LIST setup)
  set(stdout /dev/null)
elseif("stdout-is-file" IN_LIST setup)
  set(stdout "${run}/stdout.dat")
endif()
set(stdin /dev/null)
if(EXISTS "${CASE_DIR}/stdin")
  set(stdin "${CASE_DIR}/stdin")
endif()
execute_process(COMMAND ${command}
  WORKING_DIRECTORY "${run}"
  INPUT_FILE "${stdin}"
  OUTPUT_FILE "${stdout}"
  ERROR_FILE "${WORK_DIR}/stderr"
  RESULT_VARIABLE got_status)

file(WRITE "${WORK_DIR}/status" "${got_status}")
expected_path(status status_path)
file(READ "${status_path}" want_status)
string(STRIP "${want_status}" want_status)
if(NOT want_status STREQUAL got_status)
  message("exit status differs: expected ${want_status}, actual ${got_status}")
  math(EXPR failures "${failures} + 1")
endif()
if(NOT setup MATCHES "stdout-is-(full|null)|stdout-closed")
  set(exact "")
  if("stdout-exact" IN_LIST setup)
    set(exact EXACT)
  endif()
  compare("standard output" stdout "${stdout}" ${exact})
endif()
compare("standard error" stderr "${WORK_DIR}/stderr")

# 18 digits in a row, a point aside, are a number printed with 18 or more
# significant digits: its integer part has six or more.
if(PLATFORM STREQUAL "windows" AND NOT EXISTS "${CASE_DIR}/wine-text")
  string(REPEAT "[0-9]" 18 long_number)
  foreach(name cos_output.dat stdout)
    expected_path(${name} path)
    if(path)
      file(READ "${path}" text)
      string(REPLACE "." "" text "${text}")
      if(text MATCHES "${long_number}")
        message("${name} holds a number of 18 or more digits, Wine's text: say so in wine-text")
        math(EXPR failures "${failures} + 1")
      endif()
    endif()
  endforeach()
endif()

set(result "${run}/cos_output.dat")
expected_path(cos_output.dat want_result)
if(want_result)
  if(IS_DIRECTORY "${result}" OR NOT EXISTS "${result}")
    message("result file missing")
    math(EXPR failures "${failures} + 1")
  else()
    compare("result file" cos_output.dat "${result}")
  endif()
elseif(EXISTS "${CASE_DIR}/cos_output.dat.before")
  unchanged("the result file" "${CASE_DIR}/cos_output.dat.before" "${result}")
elseif(NOT setup MATCHES "output-is-(directory|full|input|null)" AND EXISTS "${result}")
  message("result file exists, and should not")
  math(EXPR failures "${failures} + 1")
endif()

if(EXISTS "${CASE_DIR}/cos_input.dat")
  unchanged("the case file" "${CASE_DIR}/cos_input.dat" "${run}/cos_input.dat")
endif()

file(GLOB_RECURSE made RELATIVE "${CASE_DIR}/made" "${CASE_DIR}/made/*")
list(FILTER made EXCLUDE REGEX "\\.windows$")
foreach(name IN LISTS made)
  set(exact "")
  if(name MATCHES "\\.csv$")
    set(exact EXACT)
  endif()
  expected_path("made/${name}" path)
  if(path AND NOT EXISTS "${run}/${name}")
    message("${name} missing")
    math(EXPR failures "${failures} + 1")
  elseif(path)
    compare("${name}" "made/${name}" "${run}/${name}" ${exact})
  elseif(EXISTS "${run}/${name}")
    message("${name} exists, and should not")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(EXISTS "${CASE_DIR}/unmade")
  file(STRINGS "${CASE_DIR}/unmade" unmade)
  foreach(name IN LISTS unmade)
    if(EXISTS "${run}/${name}")
      message("${name} exists, and should not")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endif()
file(GLOB_RECURSE given RELATIVE "${CASE_DIR}/given" "${CASE_DIR}/given/*")
foreach(name IN LISTS given)
  if(NOT name IN_LIST made)
    unchanged("${name}" "${CASE_DIR}/given/${name}" "${run}/${name}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} difference(s) in case ${CASE_DIR}")
endif()
