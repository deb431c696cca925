// Every seed and every kept regression case of the fuzz targets, run through its target in the
// ordinary (and the sanitizer) build: what once crashed stays fixed.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuzzTarget.h"
#include "util/FileIo.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryCaseRunsThroughItsTarget) {
    const fs::path root = fs::path(OSTREL_SOURCE_DIR) / "tests" / "fuzz";
    size_t cases = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        for (const auto& [name, target] : fuzz::Targets()) {
            fs::path folder = root / kind / name;
            if (!fs::is_directory(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder)) {
                Bytes bytes = ReadWholeFile(entry.path().string());
                SCOPED_TRACE(entry.path().string());
                target(bytes.data(), bytes.size());
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, 0u) << "no seed found below " << root;
}

TEST(FuzzCorpus, EveryTargetHasSeeds) {
    const fs::path root = fs::path(OSTREL_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
    for (const auto& [name, target] : fuzz::Targets())
        EXPECT_TRUE(fs::is_directory(root / name) && !fs::is_empty(root / name)) << name;
}

}  // namespace
}  // namespace ostrel
