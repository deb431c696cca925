/*
 * Shared loading for the command files. LoadFormats builds one blank table per classic kind from
 * the program folder's format files. LoadDat reads a file, rejects an extended one, picks the kind
 * whose blank table has the same byte size, and decodes the file into that kind's slot of the
 * shared Formats. ReadExtended tells an extended table's kind by its file name instead, and
 * ReadAsExtended sends a file down one of the two paths. Because decoding reuses the kind's slot,
 * loading a second file of the same kind overwrites the first file's values in it.
 */
#include "cli/CliTables.h"

#include "dat/ExtDatClassic.h"
#include "dat/ExtDatFields.h"
#include "dat/FormatFiles.h"
#include "strings/ListFill.h"
#include "util/Error.h"
#include "util/FileIo.h"

namespace ostrel::cli {

Formats LoadFormats(const std::string& programDir) {
    Formats formats;
    for (int k = 0; k < DatKindCount; ++k) formats.lines[k] = LoadFormatFile(formats.tables[k], k, programDir);
    return formats;
}

// Kinds are tried in order, so when two kinds share a size the lowest number wins. Returns -1 when
// no blank table has this byte size.
int KindOfSize(const Formats& formats, uint64_t size) {
    for (int k = 0; k < DatKindCount; ++k)
        if (formats.tables[k].FileSize() == size) return k;
    return -1;
}

Bytes ReadDatBytes(const std::string& path) {
    // The existence check comes first so that a missing file and one that exists but cannot be
    // read get different messages.
    if (!FileExists(path)) throw Error("Target file does not exist!");
    try {
        return ReadWholeFile(path);
    } catch (const Error&) {
        throw Error("\"" + path + "\" cannot be opened.");
    }
}

ExtTable ReadExtended(const std::string& path, Bytes bytes) {
    const int kind = ExtKindOfFileName(path);
    if (kind < 0) {
        std::string names;
        // The list reads "a.dat, b.dat, ...", with no comma before the first name.
        for (int k = 0; k < ExtKindCount; ++k) names += (k ? ", " : "") + ExtKindName(k) + ".dat";
        throw Error("\"" + path + "\" is an extended (Dat+) table; Ostrel tells its kind by its name, which must be one of " +
                    names + ".");
    }
    return ExtTable::Read(std::move(bytes), kind, path);
}

ExtTable ReadAsExtended(Formats& formats, const std::string& path) {
    Bytes bytes = ReadDatBytes(path);
    if (IsExtendedTable(bytes)) return ReadExtended(path, std::move(bytes));
    return ExtendClassic(formats.tables[LoadDat(formats, path)]);
}

int LoadDat(Formats& formats, const std::string& path) {
    Bytes bytes = ReadDatBytes(path);
    if (IsExtendedTable(bytes))
        throw Error("\"" + path + "\" is an extended (Dat+) table; this command reads classic tables only.");
    int kind = KindOfSize(formats, bytes.size());
    if (kind < 0) throw Error(InvalidDatMessage(path, bytes.size(), formats.tables));
    formats.tables[kind].Decode(bytes);
    return kind;
}

Lines EntryList(const std::string& programDir, int kind) {
    std::string path = ListFilePath(programDir, DatFileName(kind));
    // A missing list is not an error; the tables are then shown without entry names.
    if (!FileExists(path)) return {};
    return LoadLines(path);
}

}  // namespace ostrel::cli
