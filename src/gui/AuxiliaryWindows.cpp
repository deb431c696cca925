/*
 * Draws the program's picture without any game graphic and builds the small windows around it. The
 * splash window centres itself and closes once, on its timer, a click or a key, then emits
 * Dismissed. TextBox is a dialog holding an optional picture, wrapped selectable text and an OK
 * button. The about, credits and doodad boxes only pass it their fixed texts.
 */
#include "gui/AuxiliaryWindows.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace ostrel {

// A gradient runs from dark blue at the top to black at the bottom, with eleven coloured dots on a
// circle to the left and the bold name on the right. Hues step by 33 degrees, and k = 10 gives
// 330, so all eleven stay distinct below 360.
QPixmap OstrelPicture(const QSize& size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, size.height());
    field.setColorAt(0, QColor(12, 18, 40));
    field.setColorAt(1, QColor(0, 0, 0));
    painter.fillRect(picture.rect(), field);
    // A ring of data cells, one per table.
    const QPointF centre(size.width() * 0.22, size.height() * 0.5);
    const double radius = size.height() * 0.3;
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < 11; ++k) {
        // Divides the full turn into eleven equal steps, starting at the right of the centre.
        const double angle = k * 2 * 3.14159265358979 / 11;
        painter.setBrush(QColor::fromHsv((k * 33) % 360, 160, 230));
        painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)),
                            radius * 0.16, radius * 0.16);
    }
    QFont name = painter.font();
    // The name is a quarter of the picture's height tall: 40 pixels at 160.
    name.setPixelSize(size.height() / 4);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(QColor(235, 235, 245));
    // The text box starts at 42% of the width and fills the rest, left-aligned and vertically
    // centred.
    painter.drawText(QRectF(size.width() * 0.42, 0, size.width() * 0.58, size.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, "Ostrel");
    return picture;
}

SplashForm::SplashForm(const std::string& version, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("SplashForm");
    // Strong focus lets the window receive key presses, so keyPressEvent can end it.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* picture = new QLabel(this);
    picture->setObjectName("SplashPicture");
    picture->setPixmap(OstrelPicture(QSize(400, 160)));
    auto* label = new QLabel(QString::fromStdString("v" + version), this);
    label->setObjectName("VersionLabel");
    label->setAlignment(Qt::AlignRight);
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    label->setContentsMargins(4, 2, 8, 4);
    layout->addWidget(picture);
    layout->addWidget(label);
    // The size is fixed before centring, so rect() already holds the final dimensions.
    adjustSize();
    // With no primary screen, the window stays where Qt put it.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // The window waits behind it: nobody should have to click it away at every start.
    QTimer::singleShot(ShownMilliseconds, this, &SplashForm::Dismiss);
}

// Any mouse button ends it.
void SplashForm::mousePressEvent(QMouseEvent*) { Dismiss(); }

// Any key ends it.
void SplashForm::keyPressEvent(QKeyEvent*) { Dismiss(); }

// The timer, a click and a key may all arrive. The flag makes close run and Dismissed fire only
// the first time.
void SplashForm::Dismiss() {
    if (dismissed_) return;
    dismissed_ = true;
    close();
    emit Dismissed();
}

TextBox::TextBox(QWidget* parent, const QString& objectName, const QString& caption, const QString& text,
                 bool withPicture)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    if (withPicture) {
        auto* picture = new QLabel(this);
        picture->setPixmap(OstrelPicture(QSize(360, 120)));
        layout->addWidget(picture);
    }
    auto* body = new QLabel(text, this);
    // The text label is named after the dialog, for example "AboutBoxText".
    body->setObjectName(objectName + "Text");
    body->setWordWrap(true);
    // Selectable so the text can be copied; it is not editable.
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(body);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The width cap makes long texts wrap rather than widen the dialog.
    setMaximumWidth(480);
}

// The version is spliced into the text; only this box shows the picture.
AboutBox::AboutBox(QWidget* parent, const std::string& version)
    : TextBox(parent, "AboutBox", "About Ostrel",
              QString::fromStdString("Ostrel v" + version) +
                  "\n\nAn editor for the DAT tables of StarCraft and Brood War: units, weapons, flingy, "
                  "sprites, images, upgrades, technologies, sounds, portraits, campaign maps and orders.\n\n"
                  "Written in C++ with Qt.",
              true) {}

// Fixed text without the picture.
CreditsBox::CreditsBox(QWidget* parent)
    : TextBox(parent, "CreditsBox", "Credits",
              "Thanks to the modding community of StarCraft, whose public notes on the DAT, TBL, GRP and "
              "MPQ formats made this editor possible.\n\n"
              "MPQ archives are read and written with StormLib by Ladislav Zezula.\n"
              "The user interface is built with the Qt toolkit.\n\n"
              "StarCraft and Brood War are trademarks of Blizzard Entertainment. Ostrel ships none of "
              "the game's files.",
              false) {}

// Fixed text without the picture, giving an example of how doodads are named.
DoodadInfoBox::DoodadInfoBox(QWidget* parent)
    : TextBox(parent, "DoodadInfoBox", "Doodads Info",
              "Doodads are the decorations of the tilesets (trees, rocks, wreckage and the like). Their "
              "units, sprites and images are named after the tileset they belong to, followed by what "
              "they show, for example \"Jungle Dirt - Tree\" or \"Space Platform - Lights\".\n\n"
              "Many doodads exist once per tileset and look alike in the lists: check the tileset part "
              "of the name before you change one.",
              false) {}

}  // namespace ostrel
