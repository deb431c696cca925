#include "editor/BindingRules.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "util/Text.h"

namespace ostrel {

namespace {
constexpr int TagThousands = 1000;
constexpr double FramesPerSecond = 24;
constexpr double MostFrames = 65535;
}  // namespace

std::optional<EditBinding> DecodeEditTag(int tag) {
    if (tag < 0) return std::nullopt;
    if (tag < TagThousands) return EditBinding{tag, 1};
    return EditBinding{tag % TagThousands, tag / TagThousands};
}

std::optional<CheckBinding> DecodeCheckTag(int tag) {
    if (tag < 0) return std::nullopt;
    if (tag < TagThousands) return CheckBinding{tag, -1};
    return CheckBinding{tag / TagThousands, tag % TagThousands};
}

std::optional<int> DecodeListTag(int tag) {
    if (tag < 0) return std::nullopt;
    return tag;
}

uint32_t SizeMask(int size) {
    switch (size) {
        case 1: return 0xFFu;
        case 2: return 0xFFFFu;
        case 4: return 0xFFFFFFFFu;
        default: return 0;
    }
}

uint32_t ShownNumber(int32_t value, int divisor, int size) {
    // INT32_MIN / -1 cannot happen: divisors come from Tags and are positive.
    int32_t divided = divisor > 1 ? value / divisor : value;
    return static_cast<uint32_t>(divided) & SizeMask(size);
}

std::string ShownText(int32_t value, int divisor, int size) {
    return std::to_string(ShownNumber(value, divisor, size));
}

TypedValue ParseTypedText(std::string_view text) {
    if (text.empty()) return {true, true, 0};
    std::optional<int32_t> value = ParseInt(text);
    if (!value || *value == -1) return {};
    return {true, false, *value};
}

int64_t NumberInText(std::string_view text) {
    if (auto value = ParseInt(text)) return *value;
    // Shown numbers are unsigned, so they may lie above the signed range.
    uint32_t unsignedValue = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), unsignedValue);
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return unsignedValue;
    return 0;
}

int32_t EditWriteValue(int32_t typed, int divisor) {
    return static_cast<int32_t>(static_cast<uint32_t>(typed) * static_cast<uint32_t>(divisor));
}

std::optional<int64_t> WholeNumber(std::string_view text) {
    size_t start = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (start == text.size()) return std::nullopt;
    constexpr int64_t Saturated = INT64_MAX / 10;
    int64_t magnitude = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        if (magnitude < Saturated) magnitude = magnitude * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -magnitude : magnitude;
}

std::optional<NumberRange> FieldRange(int size, int divisor) {
    NumberRange stored;
    switch (size) {
        case 1: stored = {INT8_MIN, UINT8_MAX}; break;
        case 2: stored = {INT16_MIN, UINT16_MAX}; break;
        case 4: stored = {INT32_MIN, INT32_MAX}; break;
        default: return std::nullopt;
    }
    const int64_t d = std::max(divisor, 1);
    // The typed numbers whose multiple stays inside: rounded toward zero at both ends.
    return NumberRange{stored.Lowest / d, stored.Highest / d};
}

std::string RangeMessage(std::string_view field, const NumberRange& range) {
    return std::string(field) + " takes 0 to " + std::to_string(range.Highest);
}

int ShownTextLength(int size) { return static_cast<int>(std::to_string(SizeMask(size)).size()); }

int SecondsTextLength(int size) {
    const uint32_t most = SizeMask(size);
    if (most == 0) return 1;
    // One frame shows "0.0416666666666667": 15 significant digits behind "0.0". From a second on
    // the text holds at most 15 digits and the point, so one frame is the longest of any size.
    return static_cast<int>(std::max(SecondsText(1).size(), SecondsText(most).size()));
}

bool CheckShown(int32_t value, int bit) {
    if (bit < 0) return value != 0;
    if (bit > 31) return false;
    return (static_cast<uint32_t>(value) >> bit & 1u) != 0;
}

int32_t CheckWriteValue(int32_t value, int bit, bool on) {
    if (bit < 0) return on ? 1 : 0;
    if (bit > 31) return value;
    uint32_t mask = 1u << bit;
    uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(on ? bits | mask : bits & ~mask);
}

int ListIndexFor(int64_t value, int itemCount) {
    return value >= 0 && value < itemCount ? static_cast<int>(value) : -1;
}

int CompanionIndexFor(uint32_t v, int itemCount) {
    return itemCount > 0 && v < static_cast<uint32_t>(itemCount) ? static_cast<int>(v) : -1;
}

std::string GeneralFloatText(double value, char decimalSeparator) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

std::string SecondsText(uint32_t frames, char decimalSeparator) {
    return GeneralFloatText(frames / FramesPerSecond, decimalSeparator);
}

std::optional<std::string> SecondsStep(std::string_view frameText, int direction) {
    double f = 0;
    auto [end, error] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), f);
    if (error != std::errc() || end != frameText.data() + frameText.size() || !std::isfinite(f)) f = 0;
    if (direction > 0) {
        if (f + FramesPerSecond >= MostFrames) return "65535";
        return GeneralFloatText(f >= FramesPerSecond ? f + FramesPerSecond : f + 1);
    }
    if (direction < 0) {
        if (f - FramesPerSecond > 0) return GeneralFloatText(f - FramesPerSecond);
        if (f - 1 > 0) return GeneralFloatText(f - 1);
        return "0";
    }
    return std::nullopt;
}

int HealthBarBoxes(int hitPoints) { return (hitPoints - 1) / 3; }

}  // namespace ostrel
