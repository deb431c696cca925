#include "strings/Tbl.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "dat/Kinds.h"
#include "util/Error.h"

namespace ostrel {

namespace {

std::optional<size_t> ReadU16(const Bytes& image, size_t position) {
    if (position + 2 > image.size()) return std::nullopt;
    return static_cast<size_t>(image[position] | (image[position + 1] << 8));
}

// The views of an image's strings. A string whose end the next start cannot give runs to its
// first zero byte. Reading every string, those ends are found in one pass over the image, made the
// first time one is needed, so that many strings sharing one long text cost no more than the text;
// reading one string, its end is looked for from its start.
class TblReader {
public:
    TblReader(const Bytes& image, bool everyString)
        : image_(image), count_(ReadU16(image, 0).value_or(0)), everyString_(everyString) {}

    size_t Count() const { return count_; }

    std::string_view At(size_t i) {
        std::optional<size_t> start = ReadU16(image_, 2 + 2 * i);
        if (!start || *start >= image_.size()) return {};
        size_t end = image_.size();
        if (i + 1 < count_) {
            std::optional<size_t> next = ReadU16(image_, 2 + 2 * (i + 1));
            end = next && *next > *start && *next <= image_.size() ? *next : EndAtZero(*start);
        }
        return {reinterpret_cast<const char*>(image_.data()) + *start, end - *start};
    }

private:
    // The end of the string that starts at `start` when the next start cannot bound it: after its
    // first zero byte, or the end of the image.
    size_t EndAtZero(size_t start) {
        if (!everyString_) {
            auto zero = std::find(image_.begin() + static_cast<std::ptrdiff_t>(start), image_.end(), uint8_t{0});
            return zero == image_.end() ? image_.size() : static_cast<size_t>(zero - image_.begin()) + 1;
        }
        if (zeroEnds_.empty()) {
            zeroEnds_.resize(image_.size() + 1);
            uint32_t end = static_cast<uint32_t>(image_.size());
            zeroEnds_[image_.size()] = end;
            for (size_t p = image_.size(); p-- > 0;) {
                if (image_[p] == 0) end = static_cast<uint32_t>(p + 1);
                zeroEnds_[p] = end;
            }
        }
        return zeroEnds_[start];
    }

    const Bytes& image_;
    size_t count_;
    bool everyString_;
    std::vector<uint32_t> zeroEnds_;
};

}  // namespace

std::vector<std::string_view> TblStrings(const Bytes& image) {
    TblReader reader(image, true);
    std::vector<std::string_view> strings;
    strings.reserve(reader.Count());
    for (size_t i = 0; i < reader.Count(); ++i) strings.push_back(reader.At(i));
    return strings;
}

std::optional<std::string_view> TblString(const Bytes& image, size_t index) {
    TblReader reader(image, false);
    if (index >= reader.Count()) return std::nullopt;
    return reader.At(index);
}

std::string TblDisplayForm(std::string_view bytes) {
    std::string form;
    form.reserve(std::min(bytes.size(), TblDisplayFormLimit));
    for (char c : bytes) {
        auto value = static_cast<signed char>(c);
        if (value >= 32) {
            if (form.size() + 1 > TblDisplayFormLimit) break;
            form += c;
            continue;
        }
        char escape[8];
        int length = std::snprintf(escape, sizeof escape, "<%d>", value);
        if (form.size() + static_cast<size_t>(length) > TblDisplayFormLimit) break;
        form.append(escape, static_cast<size_t>(length));
    }
    return form;
}

std::string TblLabel(std::string_view bytes) {
    std::string label;
    for (char c : bytes.substr(0, bytes.find('\0'))) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) continue;
        if (byte < 128) {
            label += c;
        } else {
            label += static_cast<char>(0xC0 | (byte >> 6));
            label += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    const size_t first = label.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return label.substr(first, label.find_last_not_of(' ') + 1 - first);
}

bool TblListHasNone(int currentKind, bool isImagesTable) {
    switch (currentKind) {
        case KindWeapons:
        case KindImages:
        case KindUpgrades:
        case KindTechdata:
        case KindSfxdata:
        case KindPortdata:
        case KindOrders:
            return true;
        default:
            return isImagesTable;
    }
}

size_t TblStringCount(const Bytes& image) { return ReadU16(image, 0).value_or(0); }

namespace {

// Each string of a loaded image as `item` makes it a list item, after "None" when `withNone`.
template <class Item>
Lines TblItems(const CustomFile& file, bool withNone, Item item) {
    if (!file.Loaded()) throw Error("Failed to load " + file.Name + ".");
    const std::vector<std::string_view> strings = TblStrings(file.Data);
    Lines list;
    list.reserve(strings.size() + 1);
    if (withNone) list.emplace_back("None");
    for (std::string_view bytes : strings) list.push_back(item(bytes));
    return list;
}

}  // namespace

Lines TblToList(const CustomFile& file, bool withNone) { return TblItems(file, withNone, TblDisplayForm); }

Lines TblLabels(const CustomFile& file, bool withNone) { return TblItems(file, withNone, TblLabel); }

Bytes MakeTbl(const Lines& texts) {
    if (texts.size() > 0xFFFF) throw Error("A string table holds at most 65535 strings.");
    Bytes image(2 + 2 * texts.size());
    auto put16 = [&image](size_t position, size_t value) {
        image[position] = static_cast<uint8_t>(value & 0xFF);
        image[position + 1] = static_cast<uint8_t>(value >> 8);
    };
    put16(0, texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (image.size() > 0xFFFF) throw Error("The strings do not fit into a string table (64 KB of positions).");
        put16(2 + 2 * i, image.size());
        image.insert(image.end(), texts[i].begin(), texts[i].end());
        image.push_back(0);
    }
    return image;
}

}  // namespace ostrel
