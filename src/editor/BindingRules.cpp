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

namespace {

// The values a variable of `size` bytes holds in its signed and unsigned forms.
NumberRange StoredRange(int size) {
    switch (size) {
        case 1: return {INT8_MIN, UINT8_MAX};
        case 2: return {INT16_MIN, UINT16_MAX};
        case 4: return {INT32_MIN, INT32_MAX};
        default: return {INT32_MIN, INT32_MAX};  // nothing is cut: any value stays as it is
    }
}

int64_t PowerOfTen(int exponent) {
    int64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// The decimals that tell apart every value of a field divided by `divisor`: 10^n >= divisor puts a
// decimal of n digits within half a step of every value.
int DecimalsFor(int divisor) {
    int decimals = 0;
    while (PowerOfTen(decimals) < divisor) ++decimals;
    return decimals;
}

// "10.5" for 2688 / 256: the fewest decimals that read back to the same value.
std::string ShortestDecimal(int32_t value, int divisor, char decimalSeparator) {
    const int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
    const int64_t whole = magnitude / divisor;
    const int64_t rest = magnitude % divisor;
    std::string fraction;
    for (int decimals = 1; decimals <= DecimalsFor(divisor); ++decimals) {
        const int64_t scale = PowerOfTen(decimals);
        const int64_t digits = (rest * scale * 2 + divisor) / (2 * divisor);  // rest / divisor, rounded
        // Rounded up to a whole, or reading back as another value: too few decimals.
        if (digits >= scale || (digits * divisor * 2 + scale) / (2 * scale) != rest) continue;
        fraction = std::to_string(digits);
        fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
        break;
    }
    return (value < 0 ? "-" : "") + std::to_string(whole) + decimalSeparator + fraction;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ShownText(int32_t value, int divisor, int size, char decimalSeparator) {
    if (divisor > 1 && value % divisor != 0) return ShortestDecimal(value, divisor, decimalSeparator);
    return std::to_string(ShownNumber(value, divisor, size));
}

TypedNumber ReadTypedNumber(std::string_view text, int divisor, int size, char decimalSeparator) {
    divisor = std::max(divisor, 1);
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
    const size_t wholeStart = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    const std::string_view whole = text.substr(wholeStart, at - wholeStart);
    std::string_view fraction;
    bool point = false;
    if (at < text.size() && (text[at] == '.' || text[at] == decimalSeparator)) {
        point = true;
        const size_t fractionStart = ++at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        fraction = text.substr(fractionStart, at - fractionStart);
    }
    if (at != text.size()) return {};
    if (whole.empty() && fraction.empty()) return {TypedState::StillTyping};
    if (point && divisor == 1) return {};

    // Beyond this every number is too large for any field; saturating keeps the sums in range.
    constexpr __int128 Saturated = __int128{1} << 80;
    __int128 stored = 0;
    for (char c : whole) stored = std::min<__int128>(stored * 10 + (c - '0'), Saturated);
    stored *= divisor;
    // Decimals past the eighteenth cannot move a value of a field whose divisor fits 32 bits.
    constexpr size_t MostDecimals = 18;
    fraction = fraction.substr(0, std::min(fraction.size(), MostDecimals));
    __int128 digits = 0;
    __int128 scale = 1;
    for (char c : fraction) {
        digits = digits * 10 + (c - '0');
        scale *= 10;
    }
    const __int128 scaled = digits * divisor;
    stored += (scaled * 2 + scale) / (2 * scale);  // to the nearest whole, halves away from zero
    TypedNumber typed{TypedState::Fits, 0, scaled % scale != 0};
    if (negative) stored = -stored;
    const NumberRange range = StoredRange(size);
    if (stored < range.Lowest || stored > range.Highest) return {};
    typed.Stored = static_cast<int32_t>(stored);
    return typed;
}

std::string RoundingMessage(std::string_view field, std::string_view typed, int32_t stored, int divisor,
                            char decimalSeparator) {
    const double exact = static_cast<double>(stored) / std::max(divisor, 1);
    return std::string(field) + " " + std::string(typed) + " is stored as " +
           GeneralFloatText(exact, decimalSeparator) + ", the nearest value the field holds";
}

int64_t NumberInText(std::string_view text) {
    if (auto value = ParseInt(text)) return *value;
    // Shown numbers are unsigned, so they may lie above the signed range.
    uint32_t unsignedValue = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), unsignedValue);
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return unsignedValue;
    return 0;
}

std::optional<NumberRange> FieldRange(int size, int divisor) {
    if (SizeMask(size) == 0) return std::nullopt;
    const NumberRange stored = StoredRange(size);
    const int64_t d = std::max(divisor, 1);
    // The typed numbers whose multiple stays inside: rounded toward zero at both ends.
    return NumberRange{stored.Lowest / d, stored.Highest / d};
}

std::string RangeMessage(std::string_view field, const NumberRange& range) {
    return std::string(field) + " takes 0 to " + std::to_string(range.Highest);
}

int ShownTextLength(int size, int divisor) {
    const int whole = static_cast<int>(std::to_string(SizeMask(size)).size());
    if (divisor <= 1) return whole;
    // The largest quotient with a fraction: the highest stored value over the divisor.
    const int quotient = static_cast<int>(std::to_string(StoredRange(size).Highest / divisor).size());
    return std::max(whole, quotient + 1 + DecimalsFor(divisor));
}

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
