#pragma once
// A fuzz target: a function that takes any bytes. Built with libFuzzer (OSTREL_LIBFUZZER) each
// target is a program of its own; otherwise the targets register themselves, and the engine tests
// run every file of the seed corpus and of the regression cases through them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace ostrel::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);
std::map<std::string, Target>& Targets();

struct Registrar {
    Registrar(const char* name, Target target) { Targets()[name] = target; }
};

// The source tree's resources folder (the format files the DAT targets decode with).
std::string ResourcesFolder();

// Writes the bytes into a file of this process's own and returns its path; the same path each call.
std::string ScratchFile(const uint8_t* data, size_t size, const char* extension);

}  // namespace ostrel::fuzz

#if defined(OSTREL_LIBFUZZER)
#define OSTREL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define OSTREL_FUZZ_TARGET(name)                                                        \
    static int FuzzOne_##name(const uint8_t* data, size_t size);                        \
    static const ostrel::fuzz::Registrar fuzzRegistrar_##name(#name, FuzzOne_##name);  \
    static int FuzzOne_##name(const uint8_t* data, size_t size)
#endif
