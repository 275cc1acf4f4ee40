# Compiles the resource script into a COFF object, as a Windows build would.
# Exits 77 (skipped) when the resource compiler is not installed.
if(NOT WINDRES OR NOT EXISTS "${WINDRES}")
  message("x86_64-w64-mingw32-windres not installed: skipping")
  cmake_language(EXIT 77)
endif()
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(include_args)
foreach(dir IN LISTS include_dirs)
  list(APPEND include_args -I ${dir})
endforeach()
# Without the mingw compiler, the plain C preprocessor serves.
set(preprocessor_args)
find_program(MINGW_GCC x86_64-w64-mingw32-gcc)
if(NOT MINGW_GCC)
  set(preprocessor_args --preprocessor=cpp)
endif()
file(REMOVE ${OUTPUT})
execute_process(
  COMMAND ${WINDRES} ${preprocessor_args} ${include_args} -i ${SCRIPT} -o ${OUTPUT} -O coff
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${OUTPUT})
  message(FATAL_ERROR "windres failed on ${SCRIPT}")
endif()
# The icon group, the version block and the manifest all made it into the object.
execute_process(COMMAND ${WINDRES} -J coff -i ${OUTPUT} -O rc OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windres cannot read back ${OUTPUT}")
endif()
foreach(expected "32512 14" "VALUE \"ProductVersion\", \"1.3.3\"" "VALUE \"CompanyName\", \"lom\""
                 "VALUE \"Translation\", 0x0, 1200" "Microsoft.Windows.Common-Controls" "FILEVERSION 1, 3, 3, 0")
  string(FIND "${listing}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "compiled resources lack ${expected}")
  endif()
endforeach()
