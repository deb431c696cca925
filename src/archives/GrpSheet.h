#pragma once
#include "archives/Grp.h"
#include "archives/Palette.h"
#include "archives/Picture.h"

namespace ostrel {

// Pictures of a GRP's frames as the game draws them: each frame in its box at its offset, empty
// pixels unpainted.

// Frames a sheet puts in one row: the game's unit graphics hold 17 directions for each step of an
// animation, so a row shows one step.
inline constexpr int SheetColumns = 17;
// The most pixels a picture of frames may have (a box is up to 65535 pixels each way).
inline constexpr int64_t MaxSheetPixels = int64_t{1} << 26;

// Frame `index` in a picture of the box's size. Throws Error when the frame does not exist or is
// damaged, or the picture would be too large.
Picture GrpFramePicture(const Bytes& grp, int index, const Palette& palette);

// Every frame, each in a cell of the box's size, SheetColumns to a row (fewer when there are fewer
// frames), in order. Throws Error when a frame is damaged, the GRP has no frames, or the sheet
// would be too large.
Picture GrpSheet(const Bytes& grp, const Palette& palette);

}  // namespace ostrel
