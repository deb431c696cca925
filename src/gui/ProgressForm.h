#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ostrel {

// The progress window of long jobs: a caption, a bar and, for a job that may be given up, a Cancel
// button. The job runs inside the event that started it, so the window repaints itself on every
// step; a job that may be cancelled serves the waiting events between its steps, and while it
// runs the window is modal, so that nothing else is started meanwhile.
class ProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit ProgressForm(QWidget* parent = nullptr);

    void Start(const QString& caption, int maximum, bool cancellable);
    void SetPosition(int position);
    // Cancel (or Escape) was pressed since Start.
    bool Cancelled() const { return cancelled_; }

    QPushButton* CancelButton() const { return cancel_; }

protected:
    void reject() override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* caption_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool cancellable_ = false;
    bool cancelled_ = false;
};

}  // namespace ostrel
