// Loading the MPQ library at its first use, through the system's dynamic loader. The library is
// never unloaded: archives opened through it may live until the program ends.
#include "archives/StormLibrary.h"

#include <dlfcn.h>

#include <string>
#include <string_view>

#include "util/Error.h"

namespace ostrel {

namespace {

// The name under which the library exports each function: GetFileEntryExact is a C++ function.
const char* ExportedName(const char* name) {
    if (std::string_view(name) == "GetFileEntryExact") return "_Z17GetFileEntryExactP12_TMPQArchivePKcjPj";
    return name;
}

void* OpenLibrary(const char* file, std::string& error) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = dlerror();
        error = text ? text : "unknown error";
    }
    return library;
}

}  // namespace

StormLoad LoadStormLibrary(const char* file) {
    StormLoad load;
    std::string error;
    void* library = OpenLibrary(file, error);
    if (!library) {
        load.Problem = std::string(StormProblemStart) + file + " cannot be loaded (" + error +
                       "), so archives cannot be read or written.";
        return load;
    }
    std::string missing;
#define OSTREL_STORM_LOOKUP(name)                                                             \
    load.Functions.name = reinterpret_cast<decltype(load.Functions.name)>(dlsym(library, ExportedName(#name))); \
    if (!load.Functions.name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
    OSTREL_STORM_FUNCTIONS(OSTREL_STORM_LOOKUP)
#undef OSTREL_STORM_LOOKUP
    if (!missing.empty()) {
        load.Functions = {};
        load.Problem = std::string(StormProblemStart) + file + " lacks " + missing +
                       ", so archives cannot be read or written.";
        return load;
    }
    load.Loaded = true;
    return load;
}

const StormFunctions* Storm(std::string* problem) {
    static const StormLoad load = LoadStormLibrary(StormLibraryFile);
    if (!load.Loaded && problem) *problem = load.Problem;
    return load.Loaded ? &load.Functions : nullptr;
}

const StormFunctions& RequireStorm() {
    std::string problem;
    if (const StormFunctions* functions = Storm(&problem)) return *functions;
    throw Error(problem);
}

}  // namespace ostrel
