# Runs GENERATOR (under EMULATOR, in a cross build) into OUTPUT and fails
# unless OUTPUT is EXPECTED, byte for byte.
execute_process(COMMAND ${EMULATOR} ${GENERATOR} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} is not what ${GENERATOR} writes (see ${OUTPUT})")
endif()
