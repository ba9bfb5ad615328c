# Compiles the publication's source, which holds an accented text, with the texts converted (it compiles) and left in
# UTF-8 (the compile stops on the text's bytes).
foreach(charset CP1252 UTF-8)
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -finput-charset=UTF-8 -fexec-charset=${charset}
                          -I${ROOT}/platform -I${ROOT}/publisher ${ROOT}/publisher/Publication.cpp
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(charset STREQUAL "CP1252" AND NOT result EQUAL 0)
    message(FATAL_ERROR "Publication.cpp does not compile on its own with Windows-1252 texts:\n${output}")
  endif()
  if(charset STREQUAL "UTF-8" AND (result EQUAL 0 OR NOT output MATCHES "must be compiled to Windows-1252"))
    message(FATAL_ERROR "Publication.cpp compiled with its texts in UTF-8, or failed for another reason:\n${output}")
  endif()
endforeach()
