// The patch program's parts, shared by its source files.
#pragma once
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "PatchLayout.h"

namespace ostrel::patchstub {

// The game's program, which marks its folder.
constexpr wchar_t GameProgram[] = L"StarCraft.exe";

// ---- talking to the person (StubUi.cpp) ----
enum class Icon { Error, Warning, Information };
void Say(const std::wstring& caption, const std::wstring& text, Icon icon);
// A Yes/No question; No is the safe answer.
bool Ask(const std::wstring& caption, const std::wstring& text);
// A folder chosen in the folder dialog; empty when the person cancels.
std::wstring AskFolder(const std::wstring& title);

// ---- files and texts (StubFiles.cpp) ----
std::wstring OwnPath();
std::wstring FolderOf(const std::wstring& path);  // without the final separator
std::wstring Join(const std::wstring& folder, const std::wstring& name);
bool IsFile(const std::wstring& path);
bool NameTaken(const std::wstring& path);  // a file, a folder, or a link, also one that points nowhere
std::wstring Widen(const std::string& text);
std::wstring Number(uint64_t value);
// The system's text for an error code, with the code.
std::wstring SystemMessage(DWORD error);
// Writes `bytes` into a new file; fails when the name is taken.
bool WriteNewFile(const std::wstring& path, std::span<const uint8_t> bytes);

// The patch's own file, read through a handle; what ReadLayout needs.
class OwnFile {
public:
    explicit OwnFile(const std::wstring& path);
    ~OwnFile();
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }
    uint64_t Size() const { return size_; }
    bool Read(uint64_t at, void* buffer, uint64_t count);

private:
    HANDLE handle_;
    uint64_t size_ = 0;
};

// ---- what the patch does ----
// Writes the archive beside the patch as <name>.mpq (StubExtract.cpp).
int ExtractArchive(const std::wstring& self, OwnFile& file, const Layout& layout, bool replace);
// The game's folder (StubGame.cpp); empty when it was not found, after saying why.
std::wstring FindGameFolder(const std::wstring& self);
// Runs the game with the patch's archive and waits for it to end (StubLaunch.cpp).
int RunGameWithArchive(const std::wstring& self, const std::wstring& gameFolder);

// The helper library that opens the archive inside the game, as bytes (generated at build time).
std::span<const uint8_t> PatchHelperImage();

}  // namespace ostrel::patchstub
