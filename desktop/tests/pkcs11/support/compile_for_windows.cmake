# Compiles the token-signing sources as the Windows build would (MinGW-w64,
# 32-bit CK_ULONG, packed PKCS#11 structures, the LoadLibraryExW loader),
# syntax only: nothing Windows-specific can run here.
# -DCOMPILER=... -DSOURCE_DIR=... -DP11KIT_INCLUDE=...
file(GLOB sources "${SOURCE_DIR}/pkcs11/*.cpp")
list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
foreach(source IN LISTS sources)
  execute_process(
    COMMAND ${COMPILER} -std=c++23 -fsyntax-only -Wall -Wextra -Werror
            -I${SOURCE_DIR} -I${P11KIT_INCLUDE} -idirafter /usr/include ${source}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "does not compile for Windows: ${source}")
  endif()
endforeach()
