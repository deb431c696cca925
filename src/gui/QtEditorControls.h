/*
 * Declares the Qt implementation of EditorControls. Text, list, check and up-down controls are
 * reached by name through the ControlIndex, while the four drawing hooks go straight to the
 * PreviewPainter member. The window and the index are held by reference, not owned, so both must
 * outlive this object.
 */
#pragma once
#include "editor/EditorControls.h"
#include "gui/PageBuilder.h"
#include "gui/PreviewPainter.h"

namespace ostrel {

class MainWindow;

// The editor's widgets behind the binding's port. Setters block the widgets' signals, so only a
// person's changes raise change events.
class QtEditorControls : public EditorControls {
public:
    // The window must already have its workspace, since the painter is built from it here.
    QtEditorControls(MainWindow& window, const ControlIndex& index);

    std::string Text(const std::string& name) const override;
    void SetText(const std::string& name, const std::string& text) override;
    int ItemIndex(const std::string& name) const override;
    std::string Caption(const std::string& name) const override;
    void SetItemIndex(const std::string& name, int index) override;
    int ItemCount(const std::string& name) const override;
    Lines Items(const std::string& name) const override;
    void SetItems(const std::string& name, const Lines& items) override;
    bool Checked(const std::string& name) const override;
    void SetChecked(const std::string& name, bool checked) override;
    void SetEnabled(const std::string& name, bool enabled) override;
    void SetVisible(const std::string& name, bool visible) override;
    void SetPosition(const std::string& name, int position) override;

    TreeSelection Selection() const override;
    int ActiveUnitPage() const override;
    char DecimalSeparator() const override;

    // Each drawing hook only forwards its arguments; what is drawn and where is decided inside
    // PreviewPainter.
    void DrawCommandIcon(int icon, const std::string& preview) override { previews_.DrawCommandIcon(icon, preview); }
    void DrawSpritePreview(int sprite, int circle, int offset) override {
        previews_.DrawSpritePreview(sprite, circle, offset);
    }
    void DrawHealthBar(int hitPoints) override { previews_.DrawHealthBar(hitPoints); }
    void DrawUnitSizePreview(int unit, int left, int up, int right, int down) override {
        previews_.DrawUnitSizePreview(unit, left, up, right, down);
    }
    // Direct access to the painter, for callers that need more than the four hooks, such as its
    // Previews engine.
    PreviewPainter& Painter() { return previews_; }

private:
    template <class Widget>
    Widget* Find(const std::string& name) const;

    // Used for the main window's tree selection, the unit tabs and captions looked up by label
    // name.
    MainWindow& window_;
    const ControlIndex& index_;
    // Declared last, so it is built after both references are bound.
    PreviewPainter previews_;
};

}  // namespace ostrel
