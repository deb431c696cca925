#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

namespace ostrel {

// The progress window of import and export: a caption and a bar. The job runs inside the event
// that started it, so the window repaints itself on every step.
class ProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit ProgressForm(QWidget* parent = nullptr);

    void Start(const QString& caption, int maximum);
    void SetPosition(int position);

private:
    QLabel* caption_;
    QProgressBar* bar_;
};

}  // namespace ostrel
