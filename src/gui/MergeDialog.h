#pragma once
#include <QDialog>

#include "tools/Compare.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace ostrel {

// The merge question ("Merge source"): which value a merge keeps for one differing property. It is
// closed only by its OK button, and keeps its choice for the next question.
class MergeDialog : public QDialog {
    Q_OBJECT

public:
    explicit MergeDialog(QWidget* parent = nullptr);

    // Fills the one row: the property's caption and its File1, File2 and default numbers.
    void SetProperty(const QString& caption, double file1, double file2, double defaultNumber);
    // Shows the question modally and returns the source chosen.
    MergeSource Ask(const QString& caption, double file1, double file2, double defaultNumber);
    // The answer OK gives: File1, File2 or Default, as the radio buttons last chose.
    MergeSource Answer() const { return answer_; }

    QLabel* Prompt = nullptr;
    QTreeWidget* PropertyInfo = nullptr;
    QRadioButton* SourceFile1 = nullptr;
    QRadioButton* SourceFile2 = nullptr;
    QRadioButton* SourceDefault = nullptr;
    QPushButton* SourceOk = nullptr;

public slots:
    // Escape does not close the question: only OK answers it.
    void reject() override {}

private:
    MergeSource answer_ = MergeSource::File1;
};

// A number as the compare window shows it, with the locale's decimal separator.
QString CompareNumberText(double value);
char LocaleDecimalSeparator();

}  // namespace ostrel
