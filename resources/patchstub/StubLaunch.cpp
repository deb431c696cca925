// Starting the game with the patch's archive.
//
// The game starts suspended, before it has run any code of its own. A thread made in it loads the
// helper library (LoadLibraryW, whose address is the same in every process of one kind), and the
// helper opens the archive inside the patch file through the game's storm.dll at a priority above
// the game's archives (Helper.cpp). Only when the helper answers that the archive is open does the
// game run; on any failure it is ended before the message shows. The helper and its request live in
// a private folder made for this run, removed when the game ends.
#include "HelperRequest.h"
#include "Stub.h"

namespace ostrel::patchstub {

namespace {

const wchar_t* const NotStarted = L"StarCraft not started";
const wchar_t* const NotLoaded = L"Patch not loaded";

#ifdef _WIN64
constexpr DWORD OwnBinaryType = SCS_64BIT_BINARY;
const wchar_t* const OwnKind = L"a 64-bit Windows program";
#else
constexpr DWORD OwnBinaryType = SCS_32BIT_BINARY;
const wchar_t* const OwnKind = L"a 32-bit Windows program";
#endif

// How long the helper may take to load and open the archive.
constexpr DWORD HelperTimeoutMs = 60000;

// A folder of the temporary folder made for one run; removed with what the run put in it.
class PrivateFolder {
public:
    ~PrivateFolder() {
        if (path_.empty()) return;
        for (const wchar_t* name : {HelperFileName, RequestFileName, ResultFileName}) {
            std::wstring file = File(name);
            // The library stays locked for a moment after the game has ended.
            for (int attempt = 0; attempt < 50 && !DeleteFileW(file.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND;
                 ++attempt)
                Sleep(100);
        }
        RemoveDirectoryW(path_.c_str());
    }

    bool Create() {
        wchar_t temp[MAX_PATH + 1];
        DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        if (length == 0 || length > MAX_PATH) return false;
        // A new folder, never one that is there: nobody else has put anything into it.
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            std::wstring candidate = Join(temp, L"OstrelPatch-" + Number(GetCurrentProcessId()) + L"-" + Number(attempt));
            if (CreateDirectoryW(candidate.c_str(), nullptr)) {
                path_ = candidate;
                return true;
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
        }
        return false;
    }

    std::wstring File(const wchar_t* name) const { return Join(path_, name); }

private:
    std::wstring path_;
};

// The game's process; ended unless it was let run.
class GameProcess {
public:
    ~GameProcess() {
        End();
        if (info_.hThread) CloseHandle(info_.hThread);
        if (info_.hProcess) CloseHandle(info_.hProcess);
    }

    bool StartSuspended(const std::wstring& program, const std::wstring& folder) {
        std::wstring commandLine = L"\"" + program + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                              folder.c_str(), &startup, &info_);
    }

    // Runs LoadLibraryW(library) in the game and waits for it; the system's error code when that
    // could not be done, else ERROR_SUCCESS.
    DWORD LoadLibraryInto(const std::wstring& library) {
        const SIZE_T bytes = (library.size() + 1) * sizeof(wchar_t);
        void* remote = VirtualAllocEx(info_.hProcess, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!remote) return GetLastError();
        DWORD error = ERROR_SUCCESS;
        auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        HANDLE thread = nullptr;
        if (!loadLibrary || !WriteProcessMemory(info_.hProcess, remote, library.c_str(), bytes, nullptr) ||
            !(thread = CreateRemoteThread(info_.hProcess, nullptr, 0, loadLibrary, remote, 0, nullptr)))
            error = GetLastError();
        else if (WaitForSingleObject(thread, HelperTimeoutMs) != WAIT_OBJECT_0)
            error = WAIT_TIMEOUT;
        if (thread) CloseHandle(thread);
        // Left to the game when the thread may still read it.
        if (error != WAIT_TIMEOUT) VirtualFreeEx(info_.hProcess, remote, 0, MEM_RELEASE);
        return error;
    }

    bool Resume() {
        if (ResumeThread(info_.hThread) == static_cast<DWORD>(-1)) return false;
        running_ = true;
        return true;
    }

    void WaitForEnd() {
        WaitForSingleObject(info_.hProcess, INFINITE);
        running_ = false;
        ended_ = true;
    }

    void End() {
        if (!info_.hProcess || running_ || ended_) return;
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 10000);
        ended_ = true;
    }

private:
    PROCESS_INFORMATION info_ = {};
    bool running_ = false;
    bool ended_ = false;
};

std::span<const uint8_t> AsBytes(const std::wstring& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(wchar_t)};
}

// Why the helper did not open the archive, from its answer.
std::wstring HelperFailure(const PrivateFolder& folder) {
    uint32_t answer[2] = {};
    DWORD read = 0;
    HANDLE file = CreateFileW(folder.File(ResultFileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        if (!ReadFile(file, answer, sizeof answer, &read, nullptr)) read = 0;
        CloseHandle(file);
    }
    if (read != sizeof answer) return L"its helper library did not load into the game";
    switch (answer[0]) {
    case HelperOpenedArchive: return {};
    case HelperNoRequest: return L"its helper library could not read its request: " + SystemMessage(answer[1]);
    case HelperNoStorm: return L"the game's storm.dll could not be loaded: " + SystemMessage(answer[1]);
    case HelperNoOpenFunction:
        return L"the game's storm.dll has no function to open archives (ordinal " + Number(OpenArchiveOrdinal) + L")";
    case HelperArchiveRefused:
        return L"the game's archive library could not open the archive inside the patch, which may be damaged: " +
               SystemMessage(answer[1]);
    }
    return L"its helper library gave an unknown answer";
}

}  // namespace

int RunGameWithArchive(const std::wstring& self, const std::wstring& gameFolder) {
    const std::wstring program = Join(gameFolder, GameProgram);
    DWORD binaryType = 0;
    if (!GetBinaryTypeW(program.c_str(), &binaryType) || binaryType != OwnBinaryType) {
        Say(NotStarted, L"StarCraft could not be started: " + program + L" is not " + OwnKind + L".", Icon::Error);
        return 1;
    }
    PrivateFolder folder;
    if (!folder.Create() || !WriteNewFile(folder.File(HelperFileName), PatchHelperImage()) ||
        !WriteNewFile(folder.File(RequestFileName), AsBytes(Join(gameFolder, L"storm.dll") + L"\n" + self))) {
        DWORD error = GetLastError();
        Say(NotStarted, L"The patch could not write its helper files into the temporary folder: " + SystemMessage(error),
            Icon::Error);
        return 1;
    }
    GameProcess game;
    if (!game.StartSuspended(program, gameFolder)) {
        DWORD error = GetLastError();
        Say(NotStarted, L"StarCraft could not be started (" + program + L"): " + SystemMessage(error), Icon::Error);
        return 1;
    }
    DWORD loadError = game.LoadLibraryInto(folder.File(HelperFileName));
    std::wstring failure = loadError == ERROR_SUCCESS
                               ? HelperFailure(folder)
                               : L"its helper library could not be loaded into the game: " + SystemMessage(loadError);
    if (failure.empty() && !game.Resume()) failure = L"the game could not be resumed: " + SystemMessage(GetLastError());
    if (!failure.empty()) {
        game.End();
        Say(NotLoaded, L"The patch could not be loaded into StarCraft: " + failure + L". The game was closed.",
            Icon::Error);
        return 1;
    }
    game.WaitForEnd();
    return 0;
}

}  // namespace ostrel::patchstub
