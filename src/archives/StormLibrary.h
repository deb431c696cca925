#pragma once
// The MPQ library (StormLib), loaded when an archive is first used instead of when a program
// starts: the editor and the command-line tool start without it and the libraries it pulls in
// (crypto, big numbers, compression) unless they open an archive. Every call into the library goes
// through the functions here.
#include <StormLib.h>

#include <string>
#include <string_view>

// The library's own lookup of a file's entry by name and language, as its add uses it; it is not in
// the library's header.
TFileEntry* GetFileEntryExact(TMPQArchive* ha, const char* szFileName, LCID lcLocale, LPDWORD PtrHashIndex);

namespace ostrel {

// Every function of the library that a program here calls, each with its name in the library.
#define OSTREL_STORM_FUNCTIONS(X)                                                                       \
    X(SFileOpenArchive) X(SFileCloseArchive) X(SFileCreateArchive) X(SFileCreateArchive2)               \
    X(SFileGetMaxFileCount) X(SFileSetMaxFileCount) X(SFileCompactArchive) X(SFileHasFile)              \
    X(SFileOpenFileEx) X(SFileCloseFile) X(SFileGetFileSize) X(SFileSetFilePointer) X(SFileReadFile)    \
    X(SFileGetFileInfo) X(SFileCreateFile) X(SFileWriteFile) X(SFileFinishFile) X(GetLastError)        \
    X(GetFileEntryExact)

struct StormFunctions {
#define OSTREL_STORM_MEMBER(name) decltype(&::name) name = nullptr;
    OSTREL_STORM_FUNCTIONS(OSTREL_STORM_MEMBER)
#undef OSTREL_STORM_MEMBER
};

// What loading the library gave: its functions, or why it cannot be used.
struct StormLoad {
    StormFunctions Functions;
    bool Loaded = false;
    std::string Problem;  // when not loaded: a sentence ready to be shown
};

// How every problem of the library's loading begins, as it is told apart from a damaged archive.
inline constexpr std::string_view StormProblemStart = "The MPQ library ";

// The library's file name as the system's loader finds it (its soname).
inline constexpr const char* StormLibraryFile = "libstorm.so.9";

// Loads the library file `file` and looks up every function above. The library stays loaded.
StormLoad LoadStormLibrary(const char* file);

// The library of this process, loaded on the first call from any thread; nullptr when it cannot
// be loaded or lacks a function, and then `problem` (when given) gets StormLoad::Problem.
const StormFunctions* Storm(std::string* problem = nullptr);

// As Storm(), throwing an Error with the problem when the library cannot be used. Code that runs
// only once an archive is open calls this too: the library is loaded then.
const StormFunctions& RequireStorm();

}  // namespace ostrel
