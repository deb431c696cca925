#pragma once
#include <string>
#include <string_view>

#include "archives/Grp.h"
#include "archives/Palette.h"
#include "archives/Picture.h"

namespace ostrel {

// What the editor's previews show and where, as pixels and places; the GUI only paints them.
// Halving is integer division by 2, rounding toward zero.

inline constexpr int IconPreviewSize = 32;
inline constexpr int UnitDimViewWidth = 311;
inline constexpr int UnitDimViewHeight = 205;
inline constexpr int CircleViewWidth = 313;
inline constexpr int CircleViewHeight = 228;
// The pictures that hold a game graphic (a frame is at most 255 pixels each way).
inline constexpr int GraphicPreviewSize = 256;
inline constexpr int RefPointSize = 2;
inline constexpr int HealthBarHeight = 5;

inline constexpr Argb SizeBoxColour = 0xFF00FF00;     // lime
inline constexpr Argb HealthBoxColour = 0xFF008000;   // green (0, 128, 0)
inline constexpr Argb RefPointColour = 0xFFFF0000;  // red, apart from the box

struct PreviewRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const PreviewRect&) const = default;
};

// The command icon `icon` of an icon graphic: a black square of IconPreviewSize with the frame at
// half the distance between its size and the square's, its own offset added (as the game's icon
// boxes place it); what lies outside the square is cut. An icon number that names no frame leaves
// the square black. Throws Error when the graphic or that frame is damaged.
Picture CommandIconPicture(const Bytes& icons, int icon, const Palette& palette);
// The same with the graphic's header read before (ReadGrpHeader of `icons`).
Picture CommandIconPicture(const Bytes& icons, const GrpHeader& header, int icon, const Palette& palette);

// The unit's size box and its reference point inside UnitDimView for the extents left, up, right
// and down: the 2 x 2 point at the centre, the (left + right) x (up + down) box with its corner
// there when up and down are 1 or left and up are 1, otherwise moved by 1 - left and 1 - up.
struct UnitSizeLayout {
    PreviewRect Box;
    PreviewRect RefPoint;
};
UnitSizeLayout UnitSizeBoxLayout(int left, int up, int right, int down);

// A game graphic as the previews use it: its frame box and its first frame.
struct GameGraphic {
    int BoxWidth = 0;
    int BoxHeight = 0;
    GrpFrame Frame;
};
// Throws Error when the GRP has no frame or its first frame is damaged.
GameGraphic ReadGameGraphic(const Bytes& grp);

// A game graphic placed in a view: the first frame's pixels (empty ones unpainted) for the corner
// of a picture of GraphicPreviewSize at (Left, Top) of the view, so that the frame box is centred
// in the view and the frame stands where it stands in its box, `extraTop` pixels lower. The rest of
// that picture is unpainted, so Pixels holds the frame's size only.
struct PlacedGraphic {
    int Left = 0;
    int Top = 0;
    int FrameHeight = 0;  // of the first frame's pixels
    Picture Pixels;
};
PlacedGraphic PlaceGameGraphic(int viewWidth, int viewHeight, const GameGraphic& graphic, const Palette& palette,
                               int extraTop);

// The internal name of a graphic from its string of the images string table: "unit\" and the
// string up to its terminating zero.
std::string GraphicPath(std::string_view imagesString);
// The palette a unit or sprite graphic is drawn with: "Terrain" for a path that contains "neutral"
// or "tileset" (letter case counted), else "Units".
std::string GraphicPaletteName(const std::string& path);

// A health bar of `value` pixels (value 0 and below: none) by HealthBarHeight: black, with a
// green box of 2 x 3 pixels for every 3 of (value - 1), one black pixel apart and inside a black
// frame of one pixel.
Picture HealthBarPicture(int value);
// Where the bar stands in CircleView: centred across, 5 pixels below the circle frame drawn at
// `circleTop` and `circleFrameHeight` high (0 when no circle is drawn).
PreviewRect HealthBarRect(int value, int circleTop, int circleFrameHeight);

}  // namespace ostrel
