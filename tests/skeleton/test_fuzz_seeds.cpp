// The fuzz targets' seed corpora are real inputs: every JSON seed loads and every atlas seed parses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "skeleton/skeleton_json.h"

namespace skel {
namespace {

// Binary mode keeps line ends and other bytes exactly as stored. A file that can't be opened reads
// as an empty string, which the atlas parser rejects.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FuzzSeeds, EverySeedIsAValidInput) {
    const std::filesystem::path corpus = SKELETON_CORPUS_DIR;
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "atlas")) {
        std::string error;
        EXPECT_TRUE(Atlas::parse(readAll(entry.path()), &error)) << entry.path() << ": " << error;
        ++seeds;
    }
    SkeletonJsonOptions options;
    // The JSON seeds are read with a null atlas, so their attachments have no regions to resolve
    // to.
    options.allowMissingRegions = true;
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "json")) {
        std::string error;
        EXPECT_TRUE(SkeletonJson::read(readAll(entry.path()), nullptr, options, &error)) << entry.path() << ": " << error;
        ++seeds;
    }
    // Guards against passing on empty folders, where neither loop would check anything.
    EXPECT_GE(seeds, 6);
}

}  // namespace
}  // namespace skel
