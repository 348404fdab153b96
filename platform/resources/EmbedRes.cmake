# cmake -DINPUT=file.res -DOUTPUT=file.cpp -P EmbedRes.cmake
# Writes the bytes of INPUT as the array that Resources.cpp reads.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
set(lines "")
set(offset 0)
while(offset LESS hex_length)
  string(SUBSTRING "${hex}" ${offset} 32 chunk) # sixteen bytes a line
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," chunk "${chunk}")
  string(APPEND lines "    ${chunk}\n")
  math(EXPR offset "${offset} + 32")
endwhile()
file(WRITE "${OUTPUT}.tmp"
"// Generated from kuvreader.res at build time; do not edit.
#include <cstddef>
#include <cstdint>

alignas(4) extern const std::uint8_t kKuvEmbeddedRes[] = {
${lines}};
extern const std::size_t kKuvEmbeddedResSize = ${size};
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
