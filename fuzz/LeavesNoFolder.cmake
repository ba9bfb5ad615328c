# Runs a target briefly with a temporary folder of its own: the folder the run wrote its inputs in must be gone.
# The inputs it finds go to a corpus folder of its own, the seeds staying as written.
file(REMOVE_RECURSE ${TEMP} ${TEMP}-corpus)
file(MAKE_DIRECTORY ${TEMP} ${TEMP}-corpus)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${TEMP} ${TARGET} -runs=200 -close_fd_mask=2 ${TEMP}-corpus
                        ${SEEDS}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run failed (${result}):\n${output}")
endif()
file(GLOB left ${TEMP}/*)
file(REMOVE_RECURSE ${TEMP} ${TEMP}-corpus)
if(left)
  message(FATAL_ERROR "the run left ${left} behind")
endif()
