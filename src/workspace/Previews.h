#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "archives/GraphicsCache.h"
#include "archives/PreviewLayout.h"

namespace ostrel {

class Workspace;

// What a picture that shows a game graphic does after a drawing.
struct GraphicUpdate {
    enum class Action {
        Keep,   // stays as it is (no graphic asked for, or the graphic was not found)
        Clear,  // shows nothing (GRP number 0, or the chain of tables leads nowhere)
        Draw,   // moves to Placed's position and shows its pixels
        Missing,  // says in its place that the graphic Path is missing (no archive holds it, or it is damaged)
    };
    Action What = Action::Keep;
    PlacedGraphic Placed;
    std::string Path;
};

struct UnitSizePreview {
    UnitSizeLayout Layout;
    bool WithGraphic = false;  // ShowUnitSizePreview is 2
    GraphicUpdate Graphic;     // SizeGRPPrev
};

struct SpritePreview {
    bool WithCircle = false;  // CirclePrev is shown
    GraphicUpdate Circle;     // CirclePrev
    GraphicUpdate Sprite;     // CircleUnitPrev
};

struct HealthBarPreview {
    PreviewRect Place;  // of HPBarPrevPanel in CircleView; HPBarPrev fills it
    Picture Pixels;
};

// The editor's previews: what the command icons, the unit size preview, the sprite preview and
// the health bar show, from the workspace's tables, string tables, icons and archives. A missing
// graphic is shown in its preview and named in the status bar, once per graphic per drawing, never
// in a message box: stepping through the entries must not stop at every one. Nothing here paints.
class Previews {
public:
    explicit Previews(Workspace& ws) : ws_(ws) {}

    // Command icon `icon` of the icons in use (the imported ones while IconsFromArchive), drawn with
    // Default/IconPal.pal: a black square with the icon in its place, black alone for a number that
    // names no icon. Without icon data, or with a damaged icon graphic: "Failed to load the GRP
    // file with icons." in the status bar and the black square.
    Picture CommandIcon(int icon);

    // The size box of a unit with these extents; with ShowUnitSizePreview 2 also the unit's graphic
    // (units -> flingy -> sprite -> image -> GRP, through variable 0 of each).
    UnitSizePreview UnitSize(int unit, int left, int up, int right, int down);

    // The sprite's image in CircleView and, unless `circle` is NoCircle, selection circle `circle`
    // (images entry circle + FirstCircleImage) `offset` pixels lower.
    SpritePreview Sprite(int sprite, int circle, int offset);

    // The health bar of `value` pixels under the circle drawn last. The bar keeps its picture until
    // the next drawing: every change of the table shows the entry again, which draws it.
    HealthBarPreview HealthBar(int value);

    GraphicsCache& Cache() { return cache_; }

private:
    // One drawing: the graphics it reported missing, so each is reported once.
    struct Drawing {
        std::set<std::string> Reported;
    };
    // Variable 0 of entry `entry` of `kind` (the next link of the graphics chain); nullopt when
    // the table has no such entry.
    std::optional<int32_t> FirstValue(int kind, std::optional<int32_t> entry) const;
    // Places GRP number `grp` (of the images string table) in a view; `palette` overrides the
    // palette chosen by the path.
    GraphicUpdate Place(Drawing& drawing, int viewWidth, int viewHeight, std::optional<int32_t> grp, int extraTop,
                        const std::string& palette = "");
    // The header of the icon graphic `icons`, read once for those bytes: asked again with the same
    // bytes (the same data or an equal copy), it is not read again. Throws Error when the graphic is
    // damaged.
    const GrpHeader& IconHeader(const Bytes& icons);
    // Default/<name>.pal.
    const Palette& GamePalette(const std::string& name);

    Workspace& ws_;
    GraphicsCache cache_;
    // Of CirclePrev: its top and the height of the circle frame drawn there (0 when none).
    int circleTop_ = 0;
    int circleFrameHeight_ = 0;
    // The palette files found, by name.
    std::map<std::string, std::string> palettePaths_;
    // The icon graphic whose header is kept, and that header.
    Bytes iconData_;
    std::optional<GrpHeader> iconHeader_;
};

}  // namespace ostrel
