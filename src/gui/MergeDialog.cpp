/*
 * Asks, modally, which of two files or the defaults supplies one differing property during a
 * merge. Ask writes the caption and the three numbers into the single row of PropertyInfo, runs
 * exec, and returns answer_, which only the radio buttons' clicks change. answer_ starts as File1,
 * matching the button checked at construction, and is never reset. Each question therefore opens
 * with the previous choice. With reject overridden to do nothing, OK's accept is the one way out.
 */
#include "gui/MergeDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/QtText.h"

namespace ostrel {

char LocaleDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // Uses the locale's decimal point only when it is a single ASCII character, and falls back to
    // '.' otherwise. A locale with ',' gives ','.
    return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

QString CompareNumberText(double value) { return ToQt(GeneralNumberText(value, LocaleDecimalSeparator())); }

MergeDialog::MergeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("MergeDialog");
    setWindowTitle("Merge source");
    // No border icons: the question is answered with OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Prompt = new QLabel("Which file do you want the data to be loaded from?", this);
    Prompt->setObjectName("Prompt");

    PropertyInfo = new QTreeWidget(this);
    PropertyInfo->setObjectName("PropertyInfo");
    PropertyInfo->setHeaderLabels({"Property", "File1", "File2", "Default"});
    PropertyInfo->setRootIsDecorated(false);
    PropertyInfo->setSelectionMode(QAbstractItemView::NoSelection);
    PropertyInfo->setFocusPolicy(Qt::NoFocus);
    PropertyInfo->header()->setSectionsMovable(false);
    PropertyInfo->header()->setStretchLastSection(false);
    PropertyInfo->header()->setMinimumSectionSize(50);
    PropertyInfo->setColumnWidth(0, 160);
    for (int column = 1; column < 4; ++column) PropertyInfo->setColumnWidth(column, 90);
    // The one row SetProperty fills later; every question overwrites it.
    PropertyInfo->addTopLevelItem(new QTreeWidgetItem(PropertyInfo));
    PropertyInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PropertyInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Before the dialog is shown the row hint can be 0, so the font height plus 4 stands in. The
    // fixed height fits the header and exactly one row, which is why the vertical bar is always
    // off.
    const int rowHeight = PropertyInfo->sizeHintForRow(0) > 0 ? PropertyInfo->sizeHintForRow(0) : fontMetrics().height() + 4;
    PropertyInfo->setFixedHeight(PropertyInfo->header()->sizeHint().height() + rowHeight + 2 * PropertyInfo->frameWidth() + 4);
    // 160 + 3 × 90 = 430 pixels plus the frames, so all four columns fit without scrolling.
    PropertyInfo->setMinimumWidth(160 + 3 * 90 + 2 * PropertyInfo->frameWidth());

    SourceFile1 = new QRadioButton("Use data from File1", this);
    SourceFile1->setObjectName("SourceFile1");
    SourceFile1->setChecked(true);
    SourceFile2 = new QRadioButton("Use data from File2", this);
    SourceFile2->setObjectName("SourceFile2");
    SourceDefault = new QRadioButton("Use default data", this);
    SourceDefault->setObjectName("SourceDefault");
    SourceOk = new QPushButton("OK", this);
    SourceOk->setObjectName("SourceOk");
    SourceOk->setDefault(true);

    // `clicked` fires only on user clicks, so setChecked at construction does not touch answer_.
    connect(SourceFile1, &QRadioButton::clicked, this, [this] { answer_ = MergeSource::File1; });
    connect(SourceFile2, &QRadioButton::clicked, this, [this] { answer_ = MergeSource::File2; });
    connect(SourceDefault, &QRadioButton::clicked, this, [this] { answer_ = MergeSource::Default; });
    connect(SourceOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* sources = new QVBoxLayout;
    sources->addWidget(SourceFile1);
    sources->addWidget(SourceFile2);
    sources->addWidget(SourceDefault);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(sources);
    bottom->addStretch(1);
    bottom->addWidget(SourceOk, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(PropertyInfo);
    layout->addLayout(bottom);
}

void MergeDialog::SetProperty(const QString& caption, double file1, double file2, double defaultNumber) {
    QTreeWidgetItem* row = PropertyInfo->topLevelItem(0);
    row->setText(0, caption);
    row->setText(1, CompareNumberText(file1));
    row->setText(2, CompareNumberText(file2));
    row->setText(3, CompareNumberText(defaultNumber));
    // The tip shows the whole caption when the 160-pixel column cuts it short.
    row->setToolTip(0, caption);
}

MergeSource MergeDialog::Ask(const QString& caption, double file1, double file2, double defaultNumber) {
    SetProperty(caption, file1, file2, defaultNumber);
    exec();
    return answer_;
}

}  // namespace ostrel
