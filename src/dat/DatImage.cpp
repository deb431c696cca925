// Decoding and encoding the byte image of a DAT file.
#include <algorithm>

#include "dat/FileData.h"

namespace ostrel {

uint32_t FileData::ReadValueAt(const Bytes& image, int e, int v) const {
    int64_t pos = Position(e, v);
    uint32_t value = 0;
    for (int b = 0; b < Size(v); ++b) {
        int64_t at = pos + b;
        if (at >= 0 && at < static_cast<int64_t>(image.size()))
            value |= static_cast<uint32_t>(image[static_cast<size_t>(at)]) << (8 * b);
    }
    return value;
}

void FileData::Decode(const Bytes& bytes) {
    // Only the first FileSize bytes belong to the table; anything past them is ignored.
    Bytes image(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), fileSize_));
    for (int e = 0; e < outputEntrycount_; ++e) {
        for (int v = 0; v < varcount_; ++v) {
            bool present = HasValue(e, v) && e < inputEntrycount_;
            SetValue(e, v, present ? static_cast<int32_t>(ReadValueAt(image, e, v)) : 0);
        }
    }
}

uint32_t FileData::EncodedSize() const {
    int64_t total = 0;
    for (int v = 0; v < varcount_; ++v) {
        int64_t count = VarEnd(v) + 1 == inputEntrycount_ ? int64_t{outputEntrycount_} - VarStart(v)
                                                            : int64_t{VarEnd(v)} - VarStart(v) + 1;
        total += count * Size(v);
    }
    return static_cast<uint32_t>(std::max<int64_t>(total, 0));
}

Bytes FileData::Encode() const {
    Bytes image(std::max<uint32_t>(fileSize_, EncodedSize()), 0);
    for (int v = 0; v < varcount_; ++v) {
        int last = std::min(VarEnd(v), outputEntrycount_ - 1);
        for (int e = std::max(VarStart(v), 0); e <= last; ++e) {
            int64_t pos = Position(e, v);
            auto value = static_cast<uint32_t>(Value(e, v));
            for (int b = 0; b < Size(v); ++b) {
                int64_t at = pos + b;
                if (at >= 0 && at < static_cast<int64_t>(image.size()))
                    image[static_cast<size_t>(at)] = static_cast<uint8_t>(value >> (8 * b));
            }
        }
    }
    image.resize(EncodedSize());
    return image;
}

}  // namespace ostrel
