# Writes a C++ source whose function returns the bytes of a file.
# The function is in namespace NAMESPACE (ostrel when not given).
# Called as: cmake -DINPUT=<file> -DOUTPUT=<source> -DFUNCTION=<name> [-DNAMESPACE=<name>] -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
if(NOT NAMESPACE)
    set(NAMESPACE ostrel)
endif()
file(WRITE "${OUTPUT}.new"
"// Generated at build time from ${name}; do not edit.
#include <cstdint>
#include <span>

namespace ${NAMESPACE} {
namespace {
const uint8_t EmbeddedBytes[] = {
${bytes}
};
}  // namespace
std::span<const uint8_t> ${FUNCTION}() { return EmbeddedBytes; }
}  // namespace ${NAMESPACE}
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
