# Fails when the toolkit reaches past the seam that the README describes: Qt's headers are included only under
# platform/qt/, and the toolkit side's headers (platform/qt/*.h) only by platform/qt/ itself and by the platform files
# named below, which drive their widgets through them. Every other file, the platform's headers among them, stays
# free of the toolkit.
cmake_policy(SET CMP0057 NEW)
set(reaching_files
    Application.cpp Busy.cpp Controls.cpp Dialogs.cpp Edit.cpp Form.cpp Gauge.cpp Image.cpp Label.cpp ListBox.cpp
    Memo.cpp Notebook.cpp PictureFile.cpp Shape.cpp Shell.cpp TabOrder.cpp)
file(GLOB_RECURSE sources ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h ${ROOT}/publisher/*.cpp ${ROOT}/publisher/*.h
     ${ROOT}/png/*.cpp ${ROOT}/png/*.h)
set(found "")
foreach(source ${sources})
  file(RELATIVE_PATH name ${ROOT} ${source})
  if(name MATCHES "^platform/qt/")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]*|Qt[A-Za-z]*/.*|(\\.\\./)*qt/.*)[>\"]")
  foreach(line ${lines})
    get_filename_component(file_name ${source} NAME)
    if(line MATCHES "[<\"]Q" OR NOT name MATCHES "^platform/[^/]+\\.cpp$" OR NOT file_name IN_LIST reaching_files)
      string(APPEND found "\n  ${name}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "The toolkit is reached outside its seam:${found}")
endif()
