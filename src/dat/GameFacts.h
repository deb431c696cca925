#pragma once
// Facts of the game's own tables that several parts of the program rely on, each stated once.

namespace ostrel {

// Sprites below this one have no health bar and no selection circle.
inline constexpr int FirstSpriteWithCircle = 130;
// Selection circle c is image FirstCircleImage + c.
inline constexpr int FirstCircleImage = 561;
// Units 0..LastUnitWithAllSounds have ready, yes and annoyed sounds.
inline constexpr int LastUnitWithAllSounds = 105;
// Only these units have an infestation value and an addon position in the game's units table.
inline constexpr int FirstInfestable = 106;
inline constexpr int LastInfestable = 201;
// Units variable 49, the StarEdit group flags: the "Basic" page owns bits 0..2, "StarEdit" 3..7.
inline constexpr int UnitGroupFlagsVar = 49;

}  // namespace ostrel
