#pragma once
#include <QDialog>
#include <memory>

#include "archives/Patch.h"
#include "archives/Plugins.h"

class QListWidget;
class QPushButton;

namespace ostrel {

class Ui;

// The patch setup ("Self-Executing Patch Setup..."): the MPQDraft plugins the patch carries, and OK
// to write the patch from the temporary archive of an executable export.
class PatchSaveForm : public QDialog {
    Q_OBJECT

public:
    PatchSaveForm(Ui& ui, QWidget* parent = nullptr);
    ~PatchSaveForm() override;

    // Shows the dialog for the executable and the temporary archive of an export; returns whether
    // the executable was written.
    bool Run(const PatchPaths& paths);

    QListWidget* QDPList = nullptr;
    QPushButton* AddQDP = nullptr;
    QPushButton* ConfigQDP = nullptr;
    QPushButton* RemoveQDP = nullptr;
    QPushButton* PatchSetupOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddQDPClick();
    void ConfigQDPClick();
    void RemoveQDPClick();
    void PatchSetupOKClick();
    void Render();

    Ui& ui_;
    std::unique_ptr<PluginLoader> loader_;
    PluginList plugins_;
    PatchPaths paths_;
    bool written_ = false;
};

}  // namespace ostrel
