#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/Compare.h"
#include "util/Ui.h"

namespace ostrel {

class Workspace;

// One side of a comparison: a path (or the description of a table imported from an archive) and
// the kind it was chosen as, -1 when none was chosen.
struct CompareSide {
    std::string Name;
    int Kind = -1;
    bool operator==(const CompareSide&) const = default;
};

enum class MergeTarget { OverwriteFile1, OverwriteFile2, SeparateFile };

struct CompareRequest {
    CompareSide File1, File2;
    bool Merge = false;
    MergeSource Source = MergeSource::Ask;
    MergeTarget Target = MergeTarget::SeparateFile;
};

// The rules of the compare window apart from its widgets: choosing the two files, the run that
// compares them and, in merge mode, writes the merged table. It works on private tables: the
// workspace's tables are read, never changed.
class CompareFiles {
public:
    explicit CompareFiles(Workspace& ws) : ws_(ws) {}

    // "Browse...": the open dialog until it closes. The side chosen, or nullopt when the choice
    // stays as it was.
    std::optional<CompareSide> Browse();
    // The open dialog's close check on a chosen file: a file whose size fits a kind is accepted
    // as that kind (the lowest that fits), with a note when its path does not name the kind.
    enum class BrowseAnswer { Accept, Close, KeepOpen };
    BrowseAnswer OpenDialogCanClose(const std::string& path, CompareSide& chosen);

    // The kind popup: the kind's table in the workspace ("Current DATs") or its default file.
    CompareSide CurrentSide(int kind) const;
    CompareSide DefaultSide(int kind) const;

    // "Compare!" or "Merge!". A side without a kind (its path typed) takes the kind of its file's
    // size, as a browsed file does. Every refusal is said through the Ui. Afterwards Rows holds the
    // differences (cleared once the two files passed their checks) and, after a merge,
    // MergeResultFileName the file written ("" when none). `ask` answers the merge question.
    void Run(const CompareRequest& request, const MergeQuestion& ask = {});
    // The save dialog's close check on the merge output name: the name with ".dat", after asking
    // before a file is replaced. False keeps the dialog open.
    bool SaveMergeResultCanClose(const std::string& name);

    std::vector<CompareRow> Rows;
    // Counts the times Rows was started afresh, so that a list showing them knows to start again.
    int RowsGeneration = 0;
    void ClearRows() {
        Rows.clear();
        ++RowsGeneration;
    }
    std::string MergeResultFileName;

    // The file dialogs' filter.
    static const std::vector<FileFilter>& Filters();

private:
    // The kind of a side: its own, else that of its existing file's size (-1 for a name that is no
    // file); nullopt after saying that the file fits no kind.
    std::optional<int> TypedKind(const CompareSide& side) const;
    // A side's values: the workspace table's (unsaved edits included) when the name is its file
    // outside Default/, else the file's. nullopt after the failure was said.
    std::optional<FileData> FillSide(const CompareSide& side, int kind, const Lines& formatLines);
    // The side is the workspace table imported from an archive, which has no file.
    bool IsArchiveTable(const CompareSide& side, int kind) const;
    // Writes the merged table where the target says; sets MergeResultFileName.
    void WriteMergeResult(const FileData& result, const CompareRequest& request);

    Workspace& ws_;
};

}  // namespace ostrel
