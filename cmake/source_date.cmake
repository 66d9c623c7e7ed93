# COS_SERIES_EPOCH, the time that the build's outputs carry (the manual
# page's date, the Debian changelog's, every packaged file's):
# SOURCE_DATE_EPOCH if set, else the time of the last commit to these
# sources, else now. The first two give the same bytes on every rebuild.
# COS_SERIES_DATE (YYYY-MM-DD) and COS_SERIES_RFC2822_DATE are that time
# in UTC.
set(COS_SERIES_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NOT COS_SERIES_EPOCH MATCHES "^[0-9]+$")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct -- .
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE COS_SERIES_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
# string(TIMESTAMP) formats SOURCE_DATE_EPOCH, when it is set, instead of
# now: it is set to the chosen time for the two dates, then put back.
set(_sde "$ENV{SOURCE_DATE_EPOCH}")
if(NOT COS_SERIES_EPOCH MATCHES "^[0-9]+$")
  unset(ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP COS_SERIES_EPOCH "%s" UTC)
endif()
set(ENV{SOURCE_DATE_EPOCH} ${COS_SERIES_EPOCH})
string(TIMESTAMP COS_SERIES_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP COS_SERIES_RFC2822_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(_sde STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} "${_sde}")
endif()
