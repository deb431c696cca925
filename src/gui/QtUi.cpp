/*
 * Carries the Ui port to Qt. Messages become a QMessageBox whose buttons are mapped through one
 * table, choosers become QFileDialog or OpenDirBox, and the progress calls drive a single
 * ProgressForm made on first use. In a headless run, messages go to HeadlessUi, while choosers and
 * progress starts return at once. ProgressCancelled serves the waiting events so that a press of
 * Cancel arrives while the job runs.
 */
#include "gui/QtUi.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "gui/OpenDirBox.h"
#include "gui/ProgressForm.h"
#include "gui/QtText.h"

namespace ostrel {

namespace {

struct ButtonPair {
    Button ours;
    QMessageBox::StandardButton qt;
};
// The table's order decides both the order in which buttons are added and which of them becomes
// the default.
constexpr ButtonPair ButtonPairs[] = {
    {ButtonSave, QMessageBox::Save},   {ButtonDiscard, QMessageBox::Discard},
    {ButtonYes, QMessageBox::Yes},     {ButtonNo, QMessageBox::No},         {ButtonOk, QMessageBox::Ok},
    {ButtonCancel, QMessageBox::Cancel}, {ButtonAbort, QMessageBox::Abort}, {ButtonRetry, QMessageBox::Retry},
    {ButtonIgnore, QMessageBox::Ignore}, {ButtonAll, QMessageBox::YesToAll},
};

QMessageBox::Icon IconOf(MessageType type) {
    switch (type) {
    case MessageType::Error: return QMessageBox::Critical;
    case MessageType::Information: return QMessageBox::Information;
    case MessageType::Confirmation: return QMessageBox::Question;
    case MessageType::Warning: return QMessageBox::Warning;
    case MessageType::Plain: return QMessageBox::NoIcon;
    }
    // Reached only for a value outside the enum's named cases.
    return QMessageBox::NoIcon;
}

QString TitleOf(MessageType type) {
    switch (type) {
    case MessageType::Error: return "Error";
    case MessageType::Information: return "Information";
    case MessageType::Confirmation: return "Confirm";
    case MessageType::Warning: return "Warning";
    case MessageType::Plain: return "Information";
    }
    // As in IconOf, reached only for a value outside the named cases.
    return {};
}

std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogOptions& options, bool save) {
    QFileDialog dialog(parent, ToQt(options.Caption));
    dialog.setObjectName(save ? "FileSaveDialog" : "OpenDialog");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening requires an existing file; saving accepts any name.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks its own replace question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList filters;
    for (const FileFilter& filter : options.Filters) filters << QtFilter(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // A FilterIndex out of range leaves Qt's own choice, the first filter.
        if (options.FilterIndex >= 0 && options.FilterIndex < filters.size())
            dialog.selectNameFilter(filters[options.FilterIndex]);
    }
    // Qt adds this suffix to a typed name that has no extension.
    if (!options.DefaultExtension.empty()) dialog.setDefaultSuffix(ToQt(options.DefaultExtension));
    if (!options.InitialDir.empty()) dialog.setDirectory(ToQt(options.InitialDir));
    if (!options.FileName.empty()) dialog.selectFile(ToQt(options.FileName));
    // A cancelled dialog, or one that returns no file, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FromQt(dialog.selectedFiles().front());
}

}  // namespace

QString QtFilter(const FileFilter& filter) {
    QString caption = ToQt(filter.Caption);
    // Strips one trailing parenthesised group and its spaces: caption "DAT files (*.dat)" with
    // patterns "*.dat;*.mpq" becomes "DAT files", then "DAT files (*.dat *.mpq)".
    caption.remove(QRegularExpression(R"(\s*\([^()]*\)\s*$)"));
    QString patterns = ToQt(filter.Patterns);
    patterns.replace(';', ' ');
    return caption + " (" + patterns + ")";
}

QtUi::~QtUi() {
    // A form with a parent is deleted along with that parent, so only one made while parent_ was
    // null is deleted here; QPointer reads null if the form is already gone.
    if (progress_ && !progress_->parent()) delete progress_;
}

Button QtUi::Message(MessageType type, const std::string& text, Buttons buttons, Button safeDefault) {
    return CaptionedMessage(FromQt(TitleOf(type)), type, text, buttons, safeDefault);
}

Button QtUi::CaptionedMessage(const std::string& caption, MessageType type, const std::string& text, Buttons buttons,
                              Button safeDefault) {
    if (headless_) return headlessUi_.Message(type, text, buttons, safeDefault);
    // Asking for no buttons gives a lone Ok.
    if (buttons == 0) buttons = ButtonOk;
    QMessageBox box(IconOf(type), ToQt(caption), ToQt(text), QMessageBox::NoButton, parent_);
    // Plain text, so engine texts containing "<" or "&" show as written.
    box.setTextFormat(Qt::PlainText);
    for (const ButtonPair& pair : ButtonPairs)
        if (buttons & pair.ours) box.addButton(pair.qt);
    for (const ButtonPair& pair : ButtonPairs)
        if (buttons & pair.ours) {
            box.setDefaultButton(pair.qt);  // the first button, as the old boxes had it
            break;
        }
    // exec returns the standard button that was pressed, which the table maps back to ours.
    const int answer = box.exec();
    for (const ButtonPair& pair : ButtonPairs)
        if (answer == pair.qt) return pair.ours;
    // Closed without a button (Escape with no Cancel): the answer that changes nothing.
    return safeDefault;
}

std::optional<std::string> QtUi::ChooseOpenFile(const FileDialogOptions& options) {
    if (headless_) return std::nullopt;
    return RunFileDialog(parent_, options, false);
}

std::optional<std::string> QtUi::ChooseSaveFile(const FileDialogOptions& options) {
    if (headless_) return std::nullopt;
    return RunFileDialog(parent_, options, true);
}

std::optional<std::string> QtUi::ChooseFolder(const std::string& caption, const std::string& initialDir) {
    if (headless_) return std::nullopt;
    QString folder = QFileDialog::getExistingDirectory(parent_, ToQt(caption), ToQt(initialDir),
                                                       QFileDialog::ShowDirsOnly);
    // getExistingDirectory returns an empty string when the person cancels.
    if (folder.isEmpty()) return std::nullopt;
    return FromQt(folder);
}

std::optional<std::string> QtUi::ChooseFolderOldStyle(const std::string&, const std::string& initialDir) {
    if (headless_) return std::nullopt;
    OpenDirBox box(parent_);
    if (!initialDir.empty()) box.ShowFolder(ToQt(initialDir));
    box.exec();
    // The result of exec is not looked at; an empty chosen folder is what marks a cancel.
    const QString folder = box.ChosenFolder();
    if (folder.isEmpty()) return std::nullopt;
    return FromQt(folder);
}

void QtUi::ProgressStart(const std::string& caption, int maximum) {
    if (headless_) return;
    // Made on first use and then reused by every later job.
    if (!progress_) progress_ = new ProgressForm(parent_);
    progress_->Start(ToQt(caption), maximum, false);
}

void QtUi::ProgressStartCancellable(const std::string& caption, int maximum) {
    if (headless_) return;
    if (!progress_) progress_ = new ProgressForm(parent_);
    progress_->Start(ToQt(caption), maximum, true);
}

bool QtUi::ProgressCancelled() {
    // With no window, or a hidden one, there is no job to cancel, and no events are served.
    if (!progress_ || !progress_->isVisible()) return false;
    // Serves every waiting event, not only those of the progress window, so other handlers may run
    // here too.
    QCoreApplication::processEvents();
    // Checked again because serving events may destroy the form, after which the QPointer reads
    // null.
    return progress_ && progress_->Cancelled();
}

void QtUi::ProgressSet(int position) {
    // Before any start there is no form, so the position is dropped.
    if (progress_) progress_->SetPosition(position);
}

void QtUi::ProgressHide() {
    if (progress_) progress_->hide();
}

void QtUi::RequestEnd() {
    // Queued, so exit is called only once the event loop runs again, ending it with code 1.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

}  // namespace ostrel
