# Writes a C++ source whose function returns the bytes of a file, padded with zero bytes up to
# PAD_TO bytes when PAD_TO is set (a larger file stops the build).
# Called as: cmake -DINPUT=<file> -DOUTPUT=<source> -DFUNCTION=<name> [-DPAD_TO=<n>] -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
if(PAD_TO)
    if(size GREATER PAD_TO)
        message(FATAL_ERROR "${INPUT} has ${size} bytes, more than the ${PAD_TO} it must fit in.")
    endif()
    math(EXPR padding "${PAD_TO} - ${size}")
    string(REPEAT "00" ${padding} zeros)
    string(APPEND hex "${zeros}")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new"
"// Generated at build time from ${name}; do not edit.
#include <cstdint>
#include <span>

namespace ostrel {
namespace {
const uint8_t EmbeddedBytes[] = {
${bytes}
};
}  // namespace
std::span<const uint8_t> ${FUNCTION}() { return EmbeddedBytes; }
}  // namespace ostrel
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
