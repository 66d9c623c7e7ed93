# Run by cpack after it makes each package (CPACK_POST_BUILD_SCRIPTS), on
# the package before it is copied out and summed. cpack puts the entries
# of an archive in the order that the file system lists the staged files,
# which differs between file systems; the .tar.gz and the .zip are made
# anew from the same files, sorted by name, owned by root and dated by
# SOURCE_DATE_EPOCH, and the .zip's DOS times, which are local times,
# are those of UTC. The .deb's entries are sorted already.
if(NOT CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  return()
endif()
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
# Options that the tools would take from the environment.
foreach(var TAR_OPTIONS GZIP ZIP ZIPOPT)
  unset(ENV{${var}})
endforeach()
get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
get_filename_component(name "${CPACK_TEMPORARY_DIRECTORY}" NAME)
file(REMOVE ${CPACK_PACKAGE_FILES})
if(CPACK_GENERATOR STREQUAL "TGZ")
  find_program(TAR NAMES gtar tar REQUIRED)
  find_program(GZIP gzip REQUIRED)
  execute_process(
    COMMAND ${TAR} --create --sort=name --format=gnu --owner=root:0 --group=root:0
      --mtime=@${epoch} -C ${top} ${name}
    COMMAND ${GZIP} -9n
    OUTPUT_FILE ${CPACK_PACKAGE_FILES}
    COMMAND_ERROR_IS_FATAL ANY)
else()
  # Info-ZIP's zip, with no extra fields (-X: no owner, no Unix times)
  # and no folder entries (-D), takes the files in the order given, with
  # their own times.
  find_program(ZIP zip REQUIRED)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${top} ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(SORT files)
  execute_process(COMMAND touch -d @${epoch} ${files} WORKING_DIRECTORY ${top}
    COMMAND_ERROR_IS_FATAL ANY)
  set(ENV{TZ} UTC0)
  execute_process(COMMAND ${ZIP} -q -X -D -9 ${CPACK_PACKAGE_FILES} ${files} WORKING_DIRECTORY ${top}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
