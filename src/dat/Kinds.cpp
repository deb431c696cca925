/*
 * Maps a DAT or string-table kind number to its file name, editor name or page caption through
 * fixed tables in kind order. Each function passes its table to Lookup, so an unchecked number
 * gives "" rather than reading outside the table.
 */
#include "dat/Kinds.h"

#include <array>

namespace ostrel {

namespace {
template <size_t N>
std::string Lookup(const std::array<const char*, N>& table, int index) {
    // The sign is checked before the cast, so a negative index is refused instead of becoming a
    // huge size_t that would wrap into range.
    return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)] : "";
}
}  // namespace

std::string DatFileName(int kind) {
    static const std::array<const char*, 11> names = {"units",   "weapons",  "flingy",  "sprites",
                                                      "images",  "upgrades", "techdata", "sfxdata",
                                                      "portdata", "mapdata", "orders"};
    return Lookup(names, kind);
}

std::string TblFileName(int kind) {
    static const std::array<const char*, 5> names = {"stat_txt", "images", "portdata", "sfxdata", "mapdata"};
    return Lookup(names, kind);
}

std::string EditorName(int kind) {
    // Only units, weapons, upgrades and technologies have an editor name; every other kind gives
    // "", the same as an index outside the table.
    static const std::array<const char*, 11> names = {"Units", "Weapons", "", "", "", "Upgrades",
                                                      "Technologies", "", "", "", ""};
    return Lookup(names, kind);
}

std::string PageCaption(int kind) {
    static const std::array<const char*, 11> names = {"Units",    "Weapons", "Flingy", "Sprites",
                                                      "Images",   "Upgrades", "Tech",  "Sounds",
                                                      "Portraits", "Campaign", "Orders"};
    return Lookup(names, kind);
}

}  // namespace ostrel
