# COS_SERIES_DATE (YYYY-MM-DD), the date the manual page carries: that of
# SOURCE_DATE_EPOCH if set, else of the last commit to these sources, else
# today's (UTC). The first two give the same page on every rebuild.
set(COS_SERIES_DATE "")
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cs -- .
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE COS_SERIES_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
# string(TIMESTAMP) itself reads SOURCE_DATE_EPOCH when it is set.
if(NOT COS_SERIES_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  string(TIMESTAMP COS_SERIES_DATE "%Y-%m-%d" UTC)
endif()
