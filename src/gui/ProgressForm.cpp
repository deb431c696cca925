/*
 * A progress dialog with a caption, a bar and an optional Cancel button. Start resets and shows
 * it, and SetPosition moves the bar. Cancel and Escape never stop anything themselves: they only
 * set a flag that the running job reads through Cancelled. Hiding drops the cancellable state, so
 * Escape closes the window normally until the next Start.
 */
#include "gui/ProgressForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

// These flags leave only a title bar and no close button, so the person cannot close the window
// while a job runs.
ProgressForm::ProgressForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ProgForm");
    setWindowTitle("Progress");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    caption_ = new QLabel(this);
    caption_->setObjectName("ProgCaption");
    bar_ = new QProgressBar(this);
    bar_->setObjectName("ProgBar");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    cancel_->setObjectName("ProgCancel");
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    layout->addWidget(caption_);
    layout->addWidget(bar_);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void ProgressForm::Start(const QString& caption, int maximum, bool cancellable) {
    cancellable_ = cancellable;
    cancelled_ = false;
    cancel_->setVisible(cancellable);
    // Every Start enables Cancel again, whatever state an earlier job left it in.
    cancel_->setEnabled(true);
    caption_->setText(caption);
    bar_->setRange(0, maximum);
    bar_->setValue(0);
    // Modality is changed only while the window is hidden, because Qt does not apply a new
    // modality to a window that is already shown.
    if (!isVisible()) setWindowModality(cancellable ? Qt::ApplicationModal : Qt::NonModal);
    show();
    raise();
    // repaint instead of update paints at once, since the job keeps the event loop busy until it
    // ends.
    repaint();
}

void ProgressForm::SetPosition(int position) {
    bar_->setValue(position);
    repaint();
}

void ProgressForm::reject() {
    // Escape is a press of Cancel; a job that cannot be given up keeps its window.
    if (cancellable_) {
        cancelled_ = true;
        return;
    }
    QDialog::reject();
}

void ProgressForm::hideEvent(QHideEvent* event) {
    // A hidden window runs no job, so the flag falls back and reject closes the dialog as usual.
    cancellable_ = false;
    QDialog::hideEvent(event);
}

}  // namespace ostrel
