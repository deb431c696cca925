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

// End of the string that starts at `start` when the next start cannot bound it.
size_t EndAtZero(const Bytes& image, size_t start) {
    auto zero = std::find(image.begin() + static_cast<std::ptrdiff_t>(start), image.end(), uint8_t{0});
    return zero == image.end() ? image.size() : static_cast<size_t>(zero - image.begin()) + 1;
}

// String i of an image whose count is `count`.
std::string StringAt(const Bytes& image, size_t count, size_t i) {
    std::optional<size_t> start = ReadU16(image, 2 + 2 * i);
    if (!start || *start >= image.size()) return {};
    size_t end = image.size();
    if (i + 1 < count) {
        std::optional<size_t> next = ReadU16(image, 2 + 2 * (i + 1));
        end = next && *next > *start && *next <= image.size() ? *next : EndAtZero(image, *start);
    }
    return std::string(reinterpret_cast<const char*>(image.data()) + *start, end - *start);
}

}  // namespace

Lines TblStrings(const Bytes& image) {
    Lines strings;
    std::optional<size_t> count = ReadU16(image, 0);
    if (!count) return strings;
    strings.reserve(*count);
    for (size_t i = 0; i < *count; ++i) strings.push_back(StringAt(image, *count, i));
    return strings;
}

std::optional<std::string> TblString(const Bytes& image, size_t index) {
    std::optional<size_t> count = ReadU16(image, 0);
    if (!count || index >= *count) return std::nullopt;
    return StringAt(image, *count, index);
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

Lines TblToList(const CustomFile& file, bool withNone) {
    if (!file.Loaded()) throw Error("Failed to load " + file.Name + ".");
    Lines strings = TblStrings(file.Data);
    Lines list;
    list.reserve(strings.size() + 1);
    if (withNone) list.emplace_back("None");
    for (const std::string& bytes : strings) list.push_back(TblDisplayForm(bytes));
    return list;
}

Lines TblLabels(const CustomFile& file, bool withNone) {
    if (!file.Loaded()) throw Error("Failed to load " + file.Name + ".");
    Lines list;
    if (withNone) list.emplace_back("None");
    for (const std::string& bytes : TblStrings(file.Data)) list.push_back(TblLabel(bytes));
    return list;
}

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
