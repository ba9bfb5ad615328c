# Configures the whole project with this build's compiler made to keep texts in UTF-8 (its last charset flag wins, as
# with a compiler that ignores the conversion): the configure must fail and say why.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/utf8-compiler.in "#!/bin/sh\nexec \"${CXX}\" \"$@\" -fexec-charset=UTF-8\n")
file(COPY_FILE ${WORK}/utf8-compiler.in ${WORK}/utf8-compiler)
file(CHMOD ${WORK}/utf8-compiler PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
     WORLD_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${ROOT} -B ${WORK}/build -DCMAKE_CXX_COMPILER=${WORK}/utf8-compiler
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${WORK})
if(result EQUAL 0)
  message(FATAL_ERROR "the project configured with a compiler that keeps its texts in UTF-8:\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
if(NOT flat MATCHES "does not compile the sources' texts \\(UTF-8\\) into Windows-1252 bytes")
  message(FATAL_ERROR "the configure failed without saying that the texts would not be Windows-1252:\n${output}")
endif()
