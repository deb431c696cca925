// --extract: the patch's archive, written beside the patch as <name>.mpq.
//
// Patches come from anywhere and run where the person unpacked them, so only files the program
// creates itself are written: the archive goes into a new file of a free name (never through a
// link, never into a file that is there), which then takes the archive's name. An archive that is there already is
// replaced only when the person says so: asked, or by --replace.
#include <vector>

#include "Stub.h"

namespace ostrel::patchstub {

namespace {

const wchar_t* const Caption = L"Extract the archive";

// "<folder>\<name>.mpq" for the program "<folder>\<name>.<ext>".
std::wstring ArchivePathBeside(const std::wstring& program) {
    size_t slash = program.find_last_of(L"\\/");
    size_t dot = program.rfind(L'.');
    bool extension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return (extension ? program.substr(0, dot) : program) + L".mpq";
}

// Copies the archive into the new file `path`; on failure nothing of that name is left.
bool CopyArchiveTo(const std::wstring& path, OwnFile& file, const Layout& layout, std::wstring& error) {
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        error = L"Cannot create " + path + L": " + SystemMessage(GetLastError());
        return false;
    }
    std::vector<uint8_t> buffer(1 << 16);
    bool ok = true;
    for (uint64_t done = 0; ok && done < layout.archiveSize;) {
        DWORD count = static_cast<DWORD>(layout.archiveSize - done < buffer.size() ? layout.archiveSize - done : buffer.size());
        DWORD written = 0;
        ok = file.Read(layout.archiveOffset + done, buffer.data(), count) &&
             WriteFile(out, buffer.data(), count, &written, nullptr) && written == count;
        done += count;
    }
    DWORD failure = GetLastError();
    ok = CloseHandle(out) && ok;
    if (!ok) {
        error = L"Cannot write " + path + L": " + SystemMessage(failure);
        DeleteFileW(path.c_str());
    }
    return ok;
}

}  // namespace

int ExtractArchive(const std::wstring& self, OwnFile& file, const Layout& layout, bool replace) {
    const std::wstring target = ArchivePathBeside(self);
    if (NameTaken(target) && !replace) {
        replace = Ask(Caption, target + L" already exists. Replace it?");
        if (!replace) {
            Say(Caption,
                target + L" already exists and was not replaced. Run the patch with --extract --replace to replace it.",
                Icon::Warning);
            return 1;
        }
    }
    // A new file of a free name beside the target. Whatever has the name already is left alone:
    // removing it could remove what a link of that name points to (Wine does so).
    std::wstring temp;
    std::wstring error;
    for (unsigned attempt = 1; temp.empty(); ++attempt) {
        std::wstring candidate = target + L".part" + (attempt == 1 ? std::wstring() : Number(attempt));
        if (NameTaken(candidate) && attempt < 100) continue;
        if (!CopyArchiveTo(candidate, file, layout, error)) {
            Say(Caption, error, Icon::Error);
            return 1;
        }
        temp = candidate;
    }
    // Renaming replaces the name itself: a link of that name is replaced, never followed. Without
    // the person's word, a file that appeared meanwhile is kept.
    if (!MoveFileExW(temp.c_str(), target.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
        DWORD failure = GetLastError();
        DeleteFileW(temp.c_str());
        Say(Caption, L"Cannot write " + target + L": " + SystemMessage(failure), Icon::Error);
        return 1;
    }
    Say(Caption, L"Wrote " + target + L" (" + Number(layout.archiveSize) + L" bytes).", Icon::Information);
    return 0;
}

}  // namespace ostrel::patchstub
