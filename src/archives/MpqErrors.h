#pragma once
#include <cstdint>
#include <string>

namespace ostrel {

// What a result code of the MPQ library means, in words a person understands, with the code in
// brackets for reports: "The archive is damaged (error 1004)."
std::string MpqErrorText(uint32_t code);

}  // namespace ostrel
