/*
 * Formats Links menu entries and decides from the file system whether a link runs as a program,
 * opens with its associated program, or is missing.
 */
#include "tools/Links.h"

#include <filesystem>

#include "util/Paths.h"
#include "util/Text.h"

namespace ostrel {

namespace {
std::string Numbered(size_t number, const std::string& text) { return "[" + std::to_string(number) + "]  " + text; }
}  // namespace

std::string LinkMenuCaption(size_t number, const std::string& path) { return Numbered(number, FileNameOf(path)); }

std::string LinkListLine(size_t number, const std::string& path) { return Numbered(number, path); }

LinkStart LinkStartFor(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path native = NativePath(path);
    // The error_code overload does not throw; any error counts as missing, and fs::status follows
    // symbolic links to their target.
    const fs::file_status status = fs::status(native, error);
    if (error || !fs::exists(status)) return LinkStart::Missing;
    if (!fs::is_regular_file(status)) return LinkStart::Open;  // a folder opens in the file manager
#ifdef _WIN32
    const std::string extension = ToLower(ExtensionOf(path));
    return extension == ".exe" || extension == ".com" ? LinkStart::Run : LinkStart::Open;
#else
    const auto executable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // Any one of the owner, group or others execute bits makes the file a program.
    return (status.permissions() & executable) != fs::perms::none ? LinkStart::Run : LinkStart::Open;
#endif
}

}  // namespace ostrel
