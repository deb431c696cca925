/*
 * Works out what each preview shows, without painting. Unit and sprite previews follow variable 0
 * from table to table down to a GRP number. Place then looks up the number's path in the images
 * string table and the open archives, and returns whether to draw, clear, keep or report it
 * missing. Sprite records the circle's top and frame height, which HealthBar reads afterwards, so
 * the bar follows a Sprite call. Palette paths are cached by name and the icon header by its
 * bytes.
 */
#include "workspace/Previews.h"

#include "editor/EntryValues.h"
#include "editor/PageRules.h"
#include "strings/Tbl.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

std::string MissingGraphicMessage(const std::string& path) {
    return "The GRP file: \"" + path + "\" was not found in the Starcraft MPQs, sorry";
}

}  // namespace

Picture Previews::CommandIcon(int icon) {
    const CustomFile& icons = ws_.Doc.IconsInUse();
    if (icons.Loaded()) {
        try {
            // An Error from reading the header or drawing the icon falls through to the status
            // message and the black square.
            return CommandIconPicture(icons.Data, IconHeader(icons.Data), icon, GamePalette("IconPal"));
        } catch (const Error&) {
            // A damaged icon graphic is as good as none.
        }
    }
    ws_.ui().StatusMessage("Failed to load the GRP file with icons.");
    return Picture(IconPreviewSize, IconPreviewSize, Black);
}

UnitSizePreview Previews::UnitSize(int unit, int left, int up, int right, int down) {
    UnitSizePreview preview;
    preview.Layout = UnitSizeBoxLayout(left, up, right, down);
    preview.WithGraphic = ws_.Options.ShowUnitSizePreview == 2;
    if (!preview.WithGraphic) return preview;
    // Each link is nullopt once an entry is missing, and FirstValue passes nullopt on, so a broken
    // chain ends in Place's Clear.
    std::optional<int32_t> flingy = FirstValue(KindUnits, unit);
    std::optional<int32_t> sprite = FirstValue(KindFlingy, flingy);
    std::optional<int32_t> image = FirstValue(KindSprites, sprite);
    Drawing drawing;
    preview.Graphic = Place(drawing, UnitDimViewWidth, UnitDimViewHeight, FirstValue(KindImages, image), 0);
    return preview;
}

SpritePreview Previews::Sprite(int sprite, int circle, int offset) {
    SpritePreview preview;
    // Reset so that, without a drawn circle, the health bar sees a frame height of 0.
    circleFrameHeight_ = 0;
    Drawing drawing;
    if (circle != NoCircle) {
        preview.WithCircle = true;
        // Circle images follow FirstCircleImage in the images table: circle 2 reads images entry
        // FirstCircleImage + 2.
        std::optional<int32_t> circleGrp = FirstValue(KindImages, static_cast<int32_t>(circle) + FirstCircleImage);
        preview.Circle = Place(drawing, CircleViewWidth, CircleViewHeight, circleGrp, offset, "Units");
        if (preview.Circle.What == GraphicUpdate::Action::Draw) {
            circleTop_ = preview.Circle.Placed.Top;
            circleFrameHeight_ = preview.Circle.Placed.FrameHeight;
        }
    }
    std::optional<int32_t> image = FirstValue(KindSprites, sprite);
    preview.Sprite = Place(drawing, CircleViewWidth, CircleViewHeight, FirstValue(KindImages, image), 0);
    return preview;
}

HealthBarPreview Previews::HealthBar(int value) {
    return {HealthBarRect(value, circleTop_, circleFrameHeight_), HealthBarPicture(value)};
}

std::optional<int32_t> Previews::FirstValue(int kind, std::optional<int32_t> entry) const {
    if (!entry) return std::nullopt;
    EntryValues values(ws_.Doc.EditableTable(kind), *entry);
    if (!values.Has(0)) return std::nullopt;
    return values.Get(0);
}

GraphicUpdate Previews::Place(Drawing& drawing, int viewWidth, int viewHeight, std::optional<int32_t> grp,
                              int extraTop, const std::string& palette) {
    GraphicUpdate update;
    // A chain of tables that leads nowhere shows nothing, as GRP number 0 does.
    if (!grp || *grp == 0) {
        update.What = GraphicUpdate::Action::Clear;
        return update;
    }
    // A negative number gives Keep, leaving the picture as it was.
    if (*grp < 0) return update;
    const std::string path =
        GraphicPath(TblString(ws_.TblInUse(TblImages).Data, static_cast<size_t>(*grp) - 1).value_or(std::string_view()));
    GraphicsCache::Lookup found = cache_.Graphic(ws_.OpenArchives(), path);
    if (!found.Graphic) {
        update.What = GraphicUpdate::Action::Missing;
        update.Path = path;
        // insert is true only the first time a path is met in this drawing, so each missing
        // graphic is named once.
        if (drawing.Reported.insert(path).second) {
            std::string message = MissingGraphicMessage(path);
            if (!found.WhyNot.empty()) message += " (" + found.WhyNot + ")";
            ws_.ui().StatusMessage(message);
        }
        return update;
    }
    update.What = GraphicUpdate::Action::Draw;
    update.Placed = PlaceGameGraphic(viewWidth, viewHeight, *found.Graphic,
                                     GamePalette(palette.empty() ? GraphicPaletteName(path) : palette), extraTop);
    return update;
}

const GrpHeader& Previews::IconHeader(const Bytes& icons) {
    if (!iconHeader_ || iconData_ != icons) {
        // Reset first, so that if ReadGrpHeader throws, no old header is left paired with the new
        // bytes, and the next call reads again.
        iconHeader_.reset();
        iconData_ = icons;
        iconHeader_ = ReadGrpHeader(iconData_);
    }
    return *iconHeader_;
}

const Palette& Previews::GamePalette(const std::string& name) {
    // The file is looked for whatever the case of its name once, and again only while it is missing.
    std::string& path = palettePaths_[name];
    // An empty path means the name was never looked up; a found path is kept until its file
    // disappears.
    if (path.empty() || !FileExists(path)) path = ws_.ProgramFile("Default/" + name + ".pal");
    return cache_.PaletteFile(path);
}

}  // namespace ostrel
