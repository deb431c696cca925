#pragma once
#include <QDialog>
#include <QWidget>
#include <string>

class QLabel;

namespace ostrel {

// The picture every small window of Ostrel shows: the program's name on a dark field. Drawn, so
// that no graphic of the game is needed.
QPixmap OstrelPicture(const QSize& size);

// The splash window: a picture and "v" + version. It closes on a click on the picture or a key
// and then emits Dismissed; there is no timer.
class SplashForm : public QWidget {
    Q_OBJECT
public:
    // How long the splash stands before it goes by itself; a click or a key ends it sooner.
    static constexpr int ShownMilliseconds = 1500;

    explicit SplashForm(const std::string& version, QWidget* parent = nullptr);

signals:
    void Dismissed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Dismiss();
    bool dismissed_ = false;
};

// A small fixed text box with an OK button: the about, credits and doodad information boxes.
class TextBox : public QDialog {
    Q_OBJECT
public:
    TextBox(QWidget* parent, const QString& objectName, const QString& caption, const QString& text,
            bool withPicture);
};

class AboutBox : public TextBox {
    Q_OBJECT
public:
    AboutBox(QWidget* parent, const std::string& version);
};

class CreditsBox : public TextBox {
    Q_OBJECT
public:
    explicit CreditsBox(QWidget* parent);
};

class DoodadInfoBox : public TextBox {
    Q_OBJECT
public:
    explicit DoodadInfoBox(QWidget* parent);
};

}  // namespace ostrel
