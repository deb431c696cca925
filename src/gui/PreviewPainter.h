#pragma once
#include <string>

#include "gui/PageBuilder.h"
#include "workspace/Previews.h"

namespace ostrel {

class PicturePreview;
class Workspace;

// The four drawing hooks of the editor on the preview widgets: the engine's Previews decide what
// is shown and where, this only moves and paints the widgets named in the page maps.
class PreviewPainter {
public:
    PreviewPainter(Workspace& ws, const ControlIndex& index);

    void DrawCommandIcon(int icon, const std::string& preview);
    void DrawUnitSizePreview(int unit, int left, int up, int right, int down);
    void DrawSpritePreview(int sprite, int circle, int offset);
    void DrawHealthBar(int value);

    Previews& Engine() { return previews_; }

private:
    template <class Widget>
    Widget* Find(const std::string& name) const;
    void Apply(const std::string& name, const GraphicUpdate& update);

    Previews previews_;
    const ControlIndex& index_;
};

// The preview controls of the pages: icon squares, and the panels UnitDimView and CircleView with
// the pictures and marks drawn over each other. Each gets its name and is recorded in `index`.
QWidget* MakeIconPreview(QWidget* parent);
QWidget* MakePreviewPanel(QWidget* parent, const ControlGroup& group, ControlIndex& index);

}  // namespace ostrel
