// The search bar under the entry trees: text search with its history, and jump to ID.
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <variant>

#include "editor/EntrySearch.h"
#include "gui/MainWindow.h"
#include "gui/QtText.h"

namespace ostrel {

// Empty text does nothing. The combo gets the text only when AddToSearchHistory reports it was
// added, so the combo's items follow the history. The search runs either way.
void MainWindow::SearchTextKeyDown() {
    const std::string text = FromQt(SearchText->currentText());
    if (text.empty()) return;
    if (AddToSearchHistory(workspace_->SearchHistory, text)) SearchText->addItem(ToQt(text));
    SearchListExecute();
}

void MainWindow::SearchButtonClick() { SearchTextKeyDown(); }

void MainWindow::SearchListExecute() {
    const int kind = workspace_->CurrentKind;
    QTreeWidget* tree = CurrentTree();
    if (!tree) return;
    const std::string text = FromQt(SearchText->currentText());
    // Searches the captions in tree order, starting from the current node's position (-1 when
    // there is none). A negative result means no match and only shows a status message.
    int found = SearchNext(TreeCaptions(kind), NodePosition(tree->currentItem()), text);
    if (found >= 0)
        SelectNode(kind, found);
    else
        windowUi_.StatusMessage(SearchNotFoundMessage(text));
}

// A black base marks an accepted ID and a red one a rejected ID. The text is white in both cases
// so it stays readable.
void MainWindow::SetJumpToIdColour(bool accepted) {
    QPalette colours = JumpToID->palette();
    colours.setColor(QPalette::Base, accepted ? Qt::black : Qt::red);
    colours.setColor(QPalette::Text, Qt::white);
    JumpToID->setPalette(colours);
}

void MainWindow::JumpToIDKeyDown() { JumpToIDButtonClick(); }

void MainWindow::JumpToIDButtonClick() {
    const int kind = workspace_->CurrentKind;
    QTreeWidget* tree = CurrentTree();
    // Without a tree the node count is 0.
    const int nodeCount = tree ? static_cast<int>(TreeNodes(kind).size()) : 0;
    const JumpCheck check = CheckJumpToId(FromQt(JumpToID->text()), nodeCount, ElGrandoListos->isEnabled());
    // Not a number: an error is shown and the box keeps its colour. Rejected: red plus a status
    // message. Accepted: black.
    if (const auto* notANumber = std::get_if<JumpNotANumber>(&check)) {
        windowUi_.Error(notANumber->Message);
        return;
    }
    const auto* accepted = std::get_if<JumpAccepted>(&check);
    SetJumpToIdColour(accepted != nullptr);
    if (const auto* rejected = std::get_if<JumpRejected>(&check)) windowUi_.StatusMessage(rejected->Message);
    if (!accepted) return;
    const int mode = EffectiveSortMode(kind, workspace_->SortMode[static_cast<size_t>(kind)]);
    // In ID sort the ID is a position: with hidden entries above it, that is a later entry.
    SelectNode(kind, mode == SortById ? accepted->Id : FindEntryNode(accepted->Id, kind));
    // Called after the selection, so the tab change sees the new node.
    ChangeTabExecute();
}

}  // namespace ostrel
