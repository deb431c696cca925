// File > "Options...", the window's own part of the options ("Reset Window") and the Links menu.
#include <QDesktopServices>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QTimer>
#include <QUrl>

#include "gui/MainWindow.h"
#include "gui/OptionsBox.h"
#include "gui/QtText.h"
#include "tools/Links.h"

namespace ostrel {

namespace {

// Starts links with the desktop's services: a program directly, a document through the desktop's
// association. Neither passes the path through a shell.
class DesktopLinkStarter : public LinkStarter {
public:
    bool Run(const std::string& program, const std::string& folder) override {
        return QProcess::startDetached(ToQt(program), {}, ToQt(folder));
    }
    bool Open(const std::string& document) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(document)));
    }
};

// A caption shown as written: "&" would otherwise mark a shortcut letter.
QString MenuText(const std::string& caption) { return ToQt(caption).replace('&', "&&"); }

}  // namespace

void MainWindow::ConnectOptions() {
    linkStarter_ = std::make_unique<DesktopLinkStarter>();
    QAction* item = MenuItem("OptionsMenu");
    item->setEnabled(true);
    connect(item, &QAction::triggered, this, &MainWindow::OptionsMenuClick);
    ConnectHints();
}

void MainWindow::OptionsMenuClick() { OptionsDialog()->exec(); }

OptionsBox* MainWindow::OptionsDialog() {
    // Made when first asked for, with the links as they are then; kept up to date afterwards.
    if (!optionsBox_) {
        optionsBox_ = new OptionsBox(*this);
        optionsBox_->ShowLinks(LinkListLines());
    }
    return optionsBox_;
}

void MainWindow::SetLinkStarter(std::unique_ptr<LinkStarter> starter) { linkStarter_ = std::move(starter); }

void MainWindow::DefaultSizeClick() {
    if (isMaximized() || isMinimized()) showNormal();
    resize(WindowGeometry::DesignedWidth, WindowGeometry::DesignedHeight);
    // The panes take their widths once the window has its new size.
    auto fitPanes = [this] {
        const QList<int> panes = Splitter->sizes();
        const int total = panes.value(0) + panes.value(1);
        Splitter->setSizes({ListPanelWidth, std::max(total - ListPanelWidth, 0)});
        const QList<int> info = InfoboxSplitter->sizes();
        const int infoTotal = info.value(0) + info.value(1);
        const int group = InfoTextWidth + (InfoGroup->width() - InfoText->width());
        InfoboxSplitter->setSizes({group, std::max(infoTotal - group, 0)});
    };
    fitPanes();
    QTimer::singleShot(0, this, fitPanes);
}

void MainWindow::ExternalProgramsChangeExecute() {
    ExternalProgMenu->clear();
    const Lines& links = workspace_->ExternalPrograms;
    if (links.empty()) ExternalProgMenu->addAction(NoLinksCaption)->setEnabled(false);
    for (size_t i = 0; i < links.size(); ++i) {
        QAction* item = ExternalProgMenu->addAction(MenuText(LinkMenuCaption(i + 1, links[i])));
        connect(item, &QAction::triggered, this, [this, i] { LoadExternalProgramExecute(i); });
    }
    if (optionsBox_) optionsBox_->ShowLinks(LinkListLines());
}

Lines MainWindow::LinkListLines() const {
    const Lines& links = workspace_->ExternalPrograms;
    Lines lines;
    for (size_t i = 0; i < links.size(); ++i) lines.push_back(LinkListLine(i + 1, links[i]));
    return lines;
}

void MainWindow::LoadExternalProgramExecute(size_t index) { workspace_->LoadExternalProgramExecute(index, *linkStarter_); }

}  // namespace ostrel
