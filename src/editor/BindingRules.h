#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// The rules by which a control's Tag binds it to a variable, and how values turn into the text of
// an edit box and back. Everything here is plain arithmetic; the binding applies it.

// An edit box: Tag 0..999 is the variable; 1000 or more is divisor * 1000 + variable.
struct EditBinding {
    int Variable = 0;
    int Divisor = 1;
    bool operator==(const EditBinding&) const = default;
};
// nullopt for an unbound Tag (negative).
std::optional<EditBinding> DecodeEditTag(int tag);

// A check box: Tag 0..999 is the whole variable (Bit -1); 1000 or more is variable * 1000 + bit.
struct CheckBinding {
    int Variable = 0;
    int Bit = -1;
    bool operator==(const CheckBinding&) const = default;
};
std::optional<CheckBinding> DecodeCheckTag(int tag);

// A drop-down list: the variable is the Tag itself; nullopt for an unbound Tag.
std::optional<int> DecodeListTag(int tag);

// The mask of a variable's byte size: 1, 2 and 4 bytes keep 8, 16 and 32 bits, any other size none.
uint32_t SizeMask(int size);

// The number an edit box shows for a whole quotient: the value divided by the divisor (toward zero),
// reduced to the variable's size, read as unsigned. So a 4-byte -1 shows 4294967295 and a 1-byte -5
// shows 251.
uint32_t ShownNumber(int32_t value, int divisor, int size);
// The text an edit box shows. A value that the divisor does not divide shows as the shortest decimal
// that reads back to it, with its sign: 2688 hit points (divisor 256) show "10.5", 2637 "10.3".
std::string ShownText(int32_t value, int divisor, int size, char decimalSeparator = '.');

// What the text of an edit box means while a person types into it.
enum class TypedState {
    StillTyping,  // no number yet: empty, a sign, a point
    Fits,         // a number whose stored value fits the variable
    Refused,      // anything else: no number, a fraction where the field takes whole numbers, too large
};
struct TypedNumber {
    TypedState State = TypedState::Refused;
    int32_t Stored = 0;    // the value the field stores: the number times the divisor, to the nearest whole
    bool Rounded = false;  // the number times the divisor was not whole, so Stored is not exactly it
};
// Reads a decimal number with an optional sign. A box whose field is divided takes a fraction (after
// '.' or the locale's separator); the others take whole numbers. The stored value must fit the
// variable's bytes in its signed or unsigned form (-128..255 for one byte); a size the game never
// uses takes any signed 32-bit value.
TypedNumber ReadTypedNumber(std::string_view text, int divisor, int size, char decimalSeparator = '.');

// What the status bar says when a typed number is stored rounded:
// "Hit Points 10.3 is stored as 10.30078125, the nearest value the field holds".
std::string RoundingMessage(std::string_view field, std::string_view typed, int32_t stored, int divisor,
                            char decimalSeparator = '.');

// The number an edit box holds, for rules that read it: a signed or unsigned 32-bit number, or 0
// for any other text (an emptied box).
int64_t NumberInText(std::string_view text);

// The numbers a field takes: typed into an edit box (or chosen as a list index), the value it
// stores (the number times the divisor) must fit the variable's bytes. One and two bytes hold their
// signed and unsigned forms (-128..255, -32768..65535); four bytes hold the signed 32-bit numbers,
// the only ones that show again as typed. nullopt for a size with no bytes, where nothing is cut.
struct NumberRange {
    int64_t Lowest = 0;
    int64_t Highest = 0;
    bool Contains(int64_t number) const { return number >= Lowest && number <= Highest; }
};
std::optional<NumberRange> FieldRange(int size, int divisor);

// What the status bar says of a number that does not fit: "Armor takes 0 to 255". The negative forms
// stay accepted for pasted values but are not offered.
std::string RangeMessage(std::string_view field, const NumberRange& range);

// The characters of the widest text an edit box of the variable can show: its largest shown number
// (3 digits for one byte, 5 for two, 10 for four), or, where a divisor leaves fractions, its largest
// quotient with the decimals that tell its values apart ("8388607.996" for hit points).
int ShownTextLength(int size, int divisor = 1);
// The characters of the widest seconds text for a frame count of `size` bytes, such as
// "0.0416666666666667" for one frame.
int SecondsTextLength(int size);

// A check box: shown checked when the whole value is not 0, or when its bit is set.
bool CheckShown(int32_t value, int bit);
// The variable's new value when a check box writes `on`: 1 or 0 for the whole variable, the value
// with the bit set or cleared otherwise (other bits stay). Bits beyond 31 change nothing.
int32_t CheckWriteValue(int32_t value, int bit, bool on);

// The item a list shows for a value: the value itself when it names an item, else -1 (none).
int ListIndexFor(int64_t value, int itemCount);

// The item a companion list chooses for value v (compared as unsigned), -1 for none.
int CompanionIndexFor(uint32_t v, int itemCount);

// The text of a number in the general floating-point format, at most 15 significant digits,
// with `decimalSeparator` between the whole and the fraction.
std::string GeneralFloatText(double value, char decimalSeparator = '.');

// The seconds display of a frame count: frames / 24 ("30" frames show "1.25", "24" show "1").
std::string SecondsText(uint32_t frames, char decimalSeparator = '.');

// The up-down beside a seconds display: the frame box's new text for a step up (+1) or down (-1)
// from the text it holds, nullopt for any other direction. Above 24 frames a step is a second
// (24 frames), below it a single frame; up never passes 65535 and down never goes below 0.
// Text that is no number counts as 0.
std::optional<std::string> SecondsStep(std::string_view frameText, int direction);

// The boxes of a health bar: (hit points - 1) / 3, toward zero.
int HealthBarBoxes(int hitPoints);

}  // namespace ostrel
