#include "gui/PageBuilder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "dat/FileData.h"
#include "editor/TextLengths.h"
#include "gui/PageColumns.h"
#include "gui/PageGroupBox.h"
#include "gui/PageList.h"
#include "gui/PreviewPainter.h"
#include "gui/QtText.h"
#include "gui/UpDownButtons.h"

namespace ostrel {

namespace {

// Sizes in characters of the page's font, so the pages follow the font.
// Lists are at least this many characters wide and take the room their line leaves them.
constexpr int CompanionCharacters = 7;
constexpr int ListCharacters = 12;
// Edit boxes, lists and buttons are this much taller than a line of text: pages hold many lines.
constexpr int LinePadding = 6;

int TextWidth(const QWidget* widget, const QString& text) { return widget->fontMetrics().horizontalAdvance(text); }

void Name(QWidget* widget, const ControlRow& row, ControlIndex& index) {
    widget->setObjectName(ToQt(row.Name));
    widget->setProperty("tag", row.Tag);
    index[row.Name] = widget;
}

QLabel* Caption(QWidget* parent, const std::string& text, const std::string& name) {
    auto* label = new QLabel(ToQt(text), parent);
    label->setObjectName(ToQt(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Wide enough for `characters` digits with the box's frame and margins, and the cursor behind them.
int EditWidth(const QLineEdit* edit, int characters) {
    const int text = TextWidth(edit, QString(characters, '0'));
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    constexpr int InnerMargins = 2 * 2 + 2;  // the line edit's own margins and its cursor
    return edit->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text + InnerMargins, edit->fontMetrics().height()), edit)
        .width();
}

void FitEdit(QLineEdit* edit, const PageMap& map, const ControlRow& row, const FileData& table) {
    edit->setFixedWidth(EditWidth(edit, EditTextLength(map, row, table)));
}

QWidget* MakeEdit(QWidget* parent, const ControlRow& row) {
    auto* edit = new QLineEdit(parent);
    if (row.MaxLength > 0) edit->setMaxLength(row.MaxLength);
    if (row.Disabled) {
        edit->setEnabled(false);
    } else {
        ApplyBoundColours(edit);
    }
    return edit;
}

QWidget* MakeList(QWidget* parent, const ControlRow& row) {
    auto* list = new PageList(parent);
    list->setEditable(false);
    // Companion lists stand behind an edit box and a jump button, so they start smaller; both grow
    // into the room their line leaves, and the popup opens as wide as the longest item.
    list->setMinimumContentsLength(row.Tag == -1 ? CompanionCharacters : ListCharacters);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    list->setMaxVisibleItems(20);
    ApplyBoundColours(list);
    return list;
}

QWidget* MakeButton(QWidget* parent, const ControlRow& row) {
    auto* button = new QPushButton(ToQt(row.Label), parent);
    button->setFixedWidth(TextWidth(button, ToQt(row.Label)) + 6);
    button->setAutoDefault(false);
    return button;
}

QWidget* MakeControl(QWidget* parent, const ControlRow& row, ControlIndex& index) {
    QWidget* widget = nullptr;
    switch (row.Kind) {
        case ControlKind::Edit: widget = MakeEdit(parent, row); break;
        case ControlKind::Check: widget = new QCheckBox(ToQt(row.Label), parent); break;
        case ControlKind::List: widget = MakeList(parent, row); break;
        case ControlKind::Button: widget = MakeButton(parent, row); break;
        case ControlKind::UpDown: {
            auto* upDown = new UpDownButtons(parent);
            upDown->SetRange(row.Minimum, row.Maximum);
            widget = upDown;
            break;
        }
        case ControlKind::Preview: widget = MakeIconPreview(parent); break;
    }
    if (row.Kind == ControlKind::Edit || row.Kind == ControlKind::List || row.Kind == ControlKind::Button)
        widget->setFixedHeight(widget->fontMetrics().height() + LinePadding);
    Name(widget, row, index);
    return widget;
}

// How many check boxes follow row `first` without a break (the run a check grid lays out).
size_t CheckRunLength(const std::vector<ControlRow>& rows, size_t first) {
    size_t end = first;
    while (end < rows.size() && rows[end].Kind == ControlKind::Check && !rows[end].SameLine) ++end;
    return end - first;
}

// A caption this long would push its whole column right; it keeps its own width instead.
constexpr size_t LongCaption = 20;

bool AlignsCaption(const ControlRow& row) {
    return !row.SameLine && (row.Kind == ControlKind::Edit || row.Kind == ControlKind::List) &&
           row.Label.size() <= LongCaption;
}

int LabelWidth(const QWidget* box, const ControlGroup& group) {
    int width = 0;
    for (const ControlRow& row : group.Rows)
        if (AlignsCaption(row)) width = std::max(width, TextWidth(box, ToQt(row.Label)));
    return width;
}

// One line per row, with the rows marked SameLine behind it; the captions in front of the lines
// share one width so that their controls stand in a column. A run of check boxes fills a grid of
// group.Columns columns, top to bottom.
void FillGroup(QGroupBox* box, const ControlGroup& group, ControlIndex& index) {
    bool lineHasList = false;
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(3, 2, 3, 3);
    lines->setSpacing(2);
    const int labelWidth = LabelWidth(box, group);

    QHBoxLayout* line = nullptr;
    const auto& rows = group.Rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ControlRow& row = rows[i];
        if (!row.SameLine && row.Kind == ControlKind::Check && group.Columns > 1) {
            size_t run = CheckRunLength(rows, i);
            size_t perColumn = (run + static_cast<size_t>(group.Columns) - 1) / static_cast<size_t>(group.Columns);
            auto* grid = new QGridLayout;
            grid->setHorizontalSpacing(6);
            grid->setVerticalSpacing(1);
            for (size_t k = 0; k < run; ++k)
                grid->addWidget(MakeControl(box, rows[i + k], index), static_cast<int>(k % perColumn),
                                static_cast<int>(k / perColumn));
            grid->setColumnStretch(group.Columns, 1);
            lines->addLayout(grid);
            line = nullptr;
            i += run - 1;
            continue;
        }
        if (!row.SameLine || !line) {
            lineHasList = false;
            line = new QHBoxLayout;
            line->setSpacing(2);
            lines->addLayout(line);
            // A line without a caption (the seconds under a build time) starts at the left.
            if ((row.Kind == ControlKind::Edit || row.Kind == ControlKind::List) && !row.Label.empty()) {
                QLabel* label = Caption(box, row.Label, "Label" + row.Name);
                if (AlignsCaption(row)) label->setFixedWidth(labelWidth);
                line->addWidget(label);
            }
        } else if (!row.Label.empty() && (row.Kind == ControlKind::Edit || row.Kind == ControlKind::List)) {
            line->addSpacing(4);
            line->addWidget(Caption(box, row.Label, "Label" + row.Name));
        }
        line->addWidget(MakeControl(box, row, index));
        lineHasList = lineHasList || row.Kind == ControlKind::List;
        if (!row.After.empty()) line->addWidget(Caption(box, row.After, "Label" + row.Name));
        // A list takes the rest of its line; other lines keep their controls at the left.
        if ((i + 1 == rows.size() || !rows[i + 1].SameLine) && !lineHasList) line->addStretch(1);
    }
}

// A panel holds previews drawn over each other, with a caption above them.
QWidget* MakePanel(QWidget* parent, const ControlGroup& group, ControlIndex& index) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);
    for (const ControlRow& row : group.Rows)
        if (!row.Label.empty()) layout->addWidget(Caption(holder, row.Label, "Label" + row.Name));
    layout->addWidget(MakePreviewPanel(holder, group, index));
    layout->addStretch(1);
    return holder;
}

}  // namespace

void ApplyBoundColours(QWidget* control) {
    QPalette colours = control->palette();
    const QColor buttonFace = QApplication::palette().color(QPalette::Active, QPalette::Button);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, Qt::black);
        colours.setColor(group, QPalette::Button, Qt::black);
        colours.setColor(group, QPalette::Text, Qt::white);
        colours.setColor(group, QPalette::ButtonText, Qt::white);
    }
    colours.setColor(QPalette::Disabled, QPalette::Base, buttonFace);
    colours.setColor(QPalette::Disabled, QPalette::Button, buttonFace);
    control->setPalette(colours);
}

void FitEditBoxes(const PageMap& map, const ControlIndex& index, const FileData& table) {
    for (const ControlGroup& group : map.Groups)
        for (const ControlRow& row : group.Rows) {
            auto found = index.find(row.Name);
            if (row.Kind == ControlKind::Edit && found != index.end())
                FitEdit(static_cast<QLineEdit*>(found->second), map, row, table);
        }
}

void BuildPage(QWidget* page, const PageMap& map, ControlIndex& index, const FileData& table) {
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(ToQt(map.Name + "Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    pageLayout->addWidget(scroll);

    auto* content = new PageColumns(scroll);
    content->setObjectName(ToQt(map.Name + "Content"));
    int groupNumber = 0;
    for (const ControlGroup& group : map.Groups) {
        if (group.IsPanel()) {
            content->AddGroup(MakePanel(content, group, index), group.Column);
            continue;
        }
        auto* box = new PageGroupBox(ToQt(group.Caption), content);
        box->setObjectName(ToQt(map.Name + "Group" + std::to_string(groupNumber++)));
        FillGroup(box, group, index);
        content->AddGroup(box, group.Column);
    }
    // At start the pages are built before the format files are read; the window fits them once
    // the formats are there, so fitting against an empty format here would be thrown away.
    if (table.Varcount() > 0) FitEditBoxes(map, index, table);
    content->Arrange();
    scroll->setWidget(content);
    // The page paints its background itself, over the whole viewport (see PageColumns::paintEvent).
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
}

}  // namespace ostrel
