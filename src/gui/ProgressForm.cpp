#include "gui/ProgressForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ostrel {

ProgressForm::ProgressForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ProgForm");
    setWindowTitle("Progress");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    caption_ = new QLabel(this);
    caption_->setObjectName("ProgCaption");
    bar_ = new QProgressBar(this);
    bar_->setObjectName("ProgBar");
    layout->addWidget(caption_);
    layout->addWidget(bar_);
    setMinimumWidth(320);
}

void ProgressForm::Start(const QString& caption, int maximum) {
    caption_->setText(caption);
    bar_->setRange(0, maximum);
    bar_->setValue(0);
    show();
    raise();
    repaint();
}

void ProgressForm::SetPosition(int position) {
    bar_->setValue(position);
    repaint();
}

}  // namespace ostrel
