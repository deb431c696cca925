/*
 * Builds and reads the marked names of imported tables: ImportDescription wraps a DAT name and
 * archive in marks, and the others test for those marks, take out the archive, or strip the marks
 * for display.
 */
#include "workspace/ImportDescription.h"

namespace ostrel {

namespace {

constexpr char Mark = '#';
constexpr std::string_view From = " imported from: ";

}  // namespace

std::string ImportDescription(const std::string& datFileName, const std::string& archive) {
    return Mark + datFileName + std::string(From) + archive + Mark;
}

bool IsImportDescription(const std::string& fileName) {
    return fileName.size() >= 2 && fileName.front() == Mark && fileName.back() == Mark;
}

std::string ImportedArchive(const std::string& fileName) {
    if (!IsImportDescription(fileName)) return "";
    const size_t from = fileName.find(From);
    if (from == std::string::npos) return "";
    const size_t start = from + From.size();
    // Example: "#a.dat imported from: b.mpq#" starts after the separator and stops before the
    // closing mark, giving "b.mpq".
    return fileName.substr(start, fileName.size() - 1 - start);
}

std::string ShownTableName(const std::string& fileName) {
    return IsImportDescription(fileName) ? fileName.substr(1, fileName.size() - 2) : fileName;
}

}  // namespace ostrel
