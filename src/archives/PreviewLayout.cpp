#include "archives/PreviewLayout.h"

#include <algorithm>
#include <cstdlib>

#include "util/Error.h"

namespace ostrel {

namespace {

int Halved(int value) { return value / 2; }

// Extents come from edit boxes of 16-bit fields; anything else is kept inside that range so that
// sums and pictures stay small.
int Extent(int value) { return std::clamp(value, 0, 0xFFFF); }

}  // namespace

Picture CommandIconPicture(const Bytes& icons, int icon, const Palette& palette) {
    return CommandIconPicture(icons, ReadGrpHeader(icons), icon, palette);
}

Picture CommandIconPicture(const Bytes& icons, const GrpHeader& header, int icon, const Palette& palette) {
    Picture picture(IconPreviewSize, IconPreviewSize, Black);
    if (icon < 0 || icon >= header.FrameCount) return picture;
    GrpFrame frame = DecodeGrpFrame(icons, header, icon);
    // Where the game's icon boxes put it: the frame's size centred by the distance to the box, and
    // the frame's own offset added on top (the drawing adds it), so that an icon whose pixels sit
    // off the middle of its frame stays off it as its maker drew it.
    DrawGrpFrame(picture, frame, Halved(std::abs(IconPreviewSize - frame.Width)),
                 Halved(std::abs(IconPreviewSize - frame.Height)), palette);
    return picture;
}

UnitSizeLayout UnitSizeBoxLayout(int left, int up, int right, int down) {
    left = Extent(left), up = Extent(up), right = Extent(right), down = Extent(down);
    const int cx = Halved(UnitDimViewWidth), cy = Halved(UnitDimViewHeight);
    UnitSizeLayout layout;
    layout.RefPoint = {cx, cy, RefPointSize, RefPointSize};
    layout.Box = {cx, cy, left + right, up + down};
    const bool stays = (up == 1 && down == 1) || (left == 1 && up == 1);
    if (!stays) {
        layout.Box.Left = cx + 1 - left;
        layout.Box.Top = cy + 1 - up;
    }
    return layout;
}

GameGraphic ReadGameGraphic(const Bytes& grp) {
    GrpHeader header = ReadGrpHeader(grp);
    if (header.FrameCount == 0) throw Error("The GRP has no frames.");
    return {header.BoxWidth, header.BoxHeight, DecodeGrpFrame(grp, header, 0)};
}

PlacedGraphic PlaceGameGraphic(int viewWidth, int viewHeight, const GameGraphic& graphic, const Palette& palette,
                               int extraTop) {
    PlacedGraphic placed;
    placed.Left = Halved(viewWidth - graphic.BoxWidth) + graphic.Frame.Left;
    placed.Top = Halved(viewHeight - graphic.BoxHeight) + graphic.Frame.Top + extraTop;
    placed.FrameHeight = graphic.Frame.Height;
    placed.Pixels = Picture(graphic.Frame.Width, graphic.Frame.Height);
    DrawGrpFrame(placed.Pixels, graphic.Frame, -graphic.Frame.Left, -graphic.Frame.Top, palette);
    return placed;
}

std::string GraphicPath(std::string_view imagesString) {
    return "unit\\" + std::string(imagesString.substr(0, imagesString.find('\0')));
}

std::string GraphicPaletteName(const std::string& path) {
    const bool terrain = path.find("neutral") != std::string::npos || path.find("tileset") != std::string::npos;
    return terrain ? "Terrain" : "Units";
}

Picture HealthBarPicture(int value) {
    value = std::clamp(value, 0, CircleViewWidth);
    Picture picture(value, HealthBarHeight, Black);
    for (int i = 0; i < (value - 1) / 3; ++i) picture.FillRect(3 * i + 1, 1, 3 * i + 3, 4, HealthBoxColour);
    return picture;
}

PreviewRect HealthBarRect(int value, int circleTop, int circleFrameHeight) {
    value = std::clamp(value, 0, CircleViewWidth);
    return {Halved(CircleViewWidth - value), circleTop + circleFrameHeight + 5, value, HealthBarHeight};
}

}  // namespace ostrel
