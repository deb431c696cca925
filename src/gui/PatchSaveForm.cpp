/*
 * A modal dialog that gathers the plugins for a self-executing patch and then writes it. Add,
 * Configure and Remove each change plugins_ and then call Render, which rebuilds the list from
 * plugins_' records. Run stores the paths, blocks in exec, and returns what the OK handler
 * recorded. Each showing clears the plugins first.
 */
#include "gui/PatchSaveForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/QtText.h"
#include "util/Ui.h"

namespace ostrel {

namespace {
// The window a plugin's own configuration dialog belongs to (plugins load on Windows only).
void* PluginParentWindow(QWidget* parent) {
#ifdef _WIN32
    // The top-level window's native handle is passed to plugins_ as the parent of the plugins' own
    // dialogs. It is null when there is no parent.
    return parent ? reinterpret_cast<void*>(parent->window()->winId()) : nullptr;
#else
    (void)parent;
    return nullptr;
#endif
}
}  // namespace

PatchSaveForm::PatchSaveForm(Ui& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(ui),
      loader_(SystemPluginLoader()),
      plugins_(*loader_, ui, PluginParentWindow(parent)) {
    setObjectName("PatchSaveForm");
    setWindowTitle("Self-Executing Patch Setup...");

    auto* label = new QLabel("Plugins used:   (if you don't know what they are, just click \"OK\")", this);
    QDPList = new QListWidget(this);
    QDPList->setObjectName("QDPList");
    QDPList->setStyleSheet("QListWidget { color: white; background: black; }");
    AddQDP = new QPushButton("Add", this);
    AddQDP->setObjectName("AddQDP");
    ConfigQDP = new QPushButton("Configure", this);
    ConfigQDP->setObjectName("ConfigQDP");
    RemoveQDP = new QPushButton("Remove", this);
    RemoveQDP->setObjectName("RemoveQDP");
    PatchSetupOK = new QPushButton("OK", this);
    PatchSetupOK->setObjectName("PatchSetupOK");
    PatchSetupOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {AddQDP, ConfigQDP, RemoveQDP}) buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(PatchSetupOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(QDPList, 1);
    layout->addLayout(buttons);
    resize(400, 260);

    connect(AddQDP, &QPushButton::clicked, this, &PatchSaveForm::AddQDPClick);
    connect(ConfigQDP, &QPushButton::clicked, this, &PatchSaveForm::ConfigQDPClick);
    connect(RemoveQDP, &QPushButton::clicked, this, &PatchSaveForm::RemoveQDPClick);
    connect(PatchSetupOK, &QPushButton::clicked, this, &PatchSaveForm::PatchSetupOKClick);
}

PatchSaveForm::~PatchSaveForm() = default;

bool PatchSaveForm::Run(const PatchPaths& paths) {
    // The paths are stored before exec so that the OK handler can use them.
    paths_ = paths;
    // The flag is reset so that a run closed without OK, for example by Escape, returns false.
    written_ = false;
    exec();
    return written_;
}

void PatchSaveForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every showing starts without plugins.
    plugins_.ClearPlugins();
    Render();
}

void PatchSaveForm::Render() {
    QDPList->clear();
    // Rows are added in record order, so a row number is the record index that Configure and
    // Remove pass on.
    for (const PluginRecord& record : plugins_.Records()) QDPList->addItem(ToQt(record.Name));
}

void PatchSaveForm::AddQDPClick() {
#ifdef _WIN32
    FileDialogOptions dialog;
    dialog.Caption = "Open";
    dialog.DefaultExtension = "qdp";
    dialog.Filters = {{"MPQDraft Plugins(*.qdp)", "*.qdp"}};
    std::optional<std::string> path = ui_.ChooseOpenFile(dialog);
    // A cancelled choice leaves the list unchanged.
    if (!path) return;
    plugins_.AddPlugin(*path);
    Render();
#else
    // Plugins are Windows libraries: say so before anyone looks for one.
    ui_.Error(PluginsNeedWindowsMessage);
#endif
}

void PatchSaveForm::ConfigQDPClick() {
    const int row = QDPList->currentRow();
    // The row is -1 when nothing is selected.
    if (row < 0) return;
    plugins_.ConfigurePlugin(static_cast<size_t>(row));
    Render();
}

void PatchSaveForm::RemoveQDPClick() {
    const int row = QDPList->currentRow();
    if (row < 0) return;
    plugins_.RemovePlugin(static_cast<size_t>(row));
    Render();
}

void PatchSaveForm::PatchSetupOKClick() {
    // The dialog closes whether or not the write succeeded. Run returns this result.
    written_ = ostrel::PatchSetupOK(paths_, plugins_.Records(), ui_);
    accept();
}

}  // namespace ostrel
