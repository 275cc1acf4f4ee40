# Writes a C++ source that defines NAME (a std::span of bytes in namespace lom)
# from the file INPUT. Run as: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.\n#include <cstdint>\n#include <span>\n\nnamespace lom {\nnamespace {\nconst std::uint8_t bytes[${size}] = {\n${bytes}\n};\n}  // namespace\nextern const std::span<const std::uint8_t> ${NAME}(bytes, ${size});\n}  // namespace lom\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
