#include "gui/PreviewPainter.h"

#include <QApplication>
#include <QFrame>
#include <QPalette>

#include "archives/PreviewLayout.h"
#include "gui/PreviewWidgets.h"
#include "gui/QtText.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

QColor Colour(Argb argb) { return QColor::fromRgba(argb); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
QRect ToQRect(const PreviewRect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

QSize PanelSize(const std::string& panelName) {
    if (panelName == "UnitDimView") return QSize(UnitDimViewWidth, UnitDimViewHeight);
    return QSize(CircleViewWidth, CircleViewHeight);
}

void Record(QWidget* widget, const std::string& name, ControlIndex& index) {
    widget->setObjectName(ToQt(name));
    widget->setProperty("tag", 0);
    index[name] = widget;
}

// One preview of a panel, by its name; later ones lie over earlier ones.
void MakePanelPreview(QFrame* panel, const std::string& name, ControlIndex& index) {
    const QSize graphic(GraphicPreviewSize, GraphicPreviewSize);
    QWidget* widget = nullptr;
    if (name == "SizeRect") {
        widget = new SizeMark(panel, Colour(SizeBoxColour), false);
    } else if (name == "SizeRefPoint") {
        widget = new SizeMark(panel, Colour(RefPointColour), true);
        widget->resize(RefPointSize, RefPointSize);
    } else if (name == "HPBarPrev") {
        // The bar's panel, which the drawing moves and sizes, and the paint box filling it.
        auto* barPanel = new QWidget(panel);
        Record(barPanel, "HPBarPrevPanel", index);
        barPanel->resize(0, HealthBarHeight);
        widget = new PicturePreview(barPanel, QSize(0, HealthBarHeight));
    } else {
        // The unit's graphic and the sprite and its circle: unpainted pixels show the panel's
        // button face, as a picture filled with it would, without hiding the panel's edge.
        widget = new PicturePreview(panel, graphic);
    }
    Record(widget, name, index);
}

}  // namespace

QWidget* MakeIconPreview(QWidget* parent) {
    auto* preview = new PicturePreview(parent, QSize(IconPreviewSize, IconPreviewSize), Qt::black);
    preview->setFixedSize(IconPreviewSize, IconPreviewSize);
    return preview;
}

QWidget* MakePreviewPanel(QWidget* parent, const ControlGroup& group, ControlIndex& index) {
    auto* panel = new QFrame(parent);
    // A sunken edge shows where the view ends; the pictures move freely inside it.
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    panel->setFixedSize(PanelSize(group.PanelName));
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, ButtonFace());
    panel->setPalette(colours);
    Record(panel, group.PanelName, index);
    for (const ControlRow& row : group.Rows) MakePanelPreview(panel, row.Name, index);
    return panel;
}

PreviewPainter::PreviewPainter(Workspace& ws, const ControlIndex& index) : previews_(ws), index_(index) {}

template <class Widget>
Widget* PreviewPainter::Find(const std::string& name) const {
    auto found = index_.find(name);
    return found == index_.end() ? nullptr : qobject_cast<Widget*>(found->second);
}

void PreviewPainter::Apply(const std::string& name, const GraphicUpdate& update) {
    auto* picture = Find<PicturePreview>(name);
    if (!picture) return;
    switch (update.What) {
        case GraphicUpdate::Action::Keep: break;
        case GraphicUpdate::Action::Clear: picture->SetPicture(Picture()); break;
        case GraphicUpdate::Action::Draw:
            picture->setGeometry(update.Placed.Left, update.Placed.Top, GraphicPreviewSize, GraphicPreviewSize);
            picture->SetPicture(update.Placed.Pixels);
            break;
        case GraphicUpdate::Action::Missing:
            // The graphic of the entry before must not stand for this one's. The circle under a
            // sprite keeps quiet: the sprite's own note is the one that is read.
            picture->SetPicture(Picture());
            if (name != "CirclePrev") {
                picture->setGeometry(picture->parentWidget()->rect().adjusted(3, 3, -3, -3));
                picture->SetNote("Missing graphic:\n" + ToQt(update.Path));
            }
            break;
    }
}

void PreviewPainter::DrawCommandIcon(int icon, const std::string& preview) {
    auto* picture = Find<PicturePreview>(preview);
    if (!picture) return;
    picture->show();
    picture->SetPicture(previews_.CommandIcon(icon));
}

void PreviewPainter::DrawUnitSizePreview(int unit, int left, int up, int right, int down) {
    UnitSizePreview preview = previews_.UnitSize(unit, left, up, right, down);
    for (auto [name, rect] : {std::pair{"SizeRefPoint", preview.Layout.RefPoint}, {"SizeRect", preview.Layout.Box}}) {
        if (QWidget* mark = Find<QWidget>(name)) {
            mark->setGeometry(ToQRect(rect));
            mark->show();
        }
    }
    if (preview.WithGraphic) Apply("SizeGRPPrev", preview.Graphic);
}

void PreviewPainter::DrawSpritePreview(int sprite, int circle, int offset) {
    SpritePreview preview = previews_.Sprite(sprite, circle, offset);
    if (QWidget* unit = Find<QWidget>("CircleUnitPrev")) unit->show();
    if (QWidget* circlePicture = Find<QWidget>("CirclePrev"); circlePicture && preview.WithCircle) circlePicture->show();
    // Without a circle there is no health bar either.
    if (QWidget* bar = Find<QWidget>("HPBarPrevPanel"); bar && !preview.WithCircle) bar->hide();
    Apply("CirclePrev", preview.Circle);
    Apply("CircleUnitPrev", preview.Sprite);
}

void PreviewPainter::DrawHealthBar(int value) {
    HealthBarPreview bar = previews_.HealthBar(value);
    QWidget* panel = Find<QWidget>("HPBarPrevPanel");
    auto* paintBox = Find<PicturePreview>("HPBarPrev");
    if (!panel || !paintBox) return;
    panel->setGeometry(ToQRect(bar.Place));
    paintBox->setGeometry(0, 0, bar.Place.Width, bar.Place.Height);
    paintBox->SetPicture(bar.Pixels);
    panel->raise();
    panel->show();
}

}  // namespace ostrel
