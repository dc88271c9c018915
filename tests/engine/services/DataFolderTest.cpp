/*
 * Checks how the data folder is chosen from three candidate paths, and how it is created. Choosing
 * works on the strings passed in, so the cases need no change to the environment; creating is
 * tried on real folders, where failure shows as a false return and a logged error.
 */
#include "engine/services/DataFolder.h"

#include "ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine::services {
namespace {

namespace fs = std::filesystem;

struct SourcesCase {
    DataFolderSources sources;
    fs::path folder;
};

TEST(DataFolder, ComesFromTheCallerThenXdgThenHome) {
    // The order is given, xdgDataHome, home. A given path is used as it is, made absolute and with
    // its dots resolved; the other two get a subfolder, and a relative xdgDataHome is passed over
    // for home.
    for (const SourcesCase& c : std::initializer_list<SourcesCase>{
             {{"/given", "/xdg", "/home/p"}, "/given"},
             {{"/given/../other/", "", ""}, "/other/"},
             {{"", "/xdg", "/home/p"}, "/xdg/vorgatha"},
             {{"", "", "/home/p"}, "/home/p/.local/share/vorgatha"},
             {{"", "relative/xdg", "/home/p"}, "/home/p/.local/share/vorgatha"},
             {{"data", "/xdg", "/home/p"}, fs::current_path() / "data"},
         }) {
        EXPECT_EQ(ResolveDataFolder(c.sources), c.folder)
            << c.sources.given << " | " << c.sources.xdgDataHome << " | " << c.sources.home;
    }
    EXPECT_THROW(ResolveDataFolder(DataFolderSources{"", "", ""}), std::runtime_error);
    // Relative paths in both places are passed over, which leaves nothing to choose from.
    EXPECT_THROW(ResolveDataFolder(DataFolderSources{"", "xdg", "home"}), std::runtime_error);
}

TEST(DataFolder, IsCreatedWithItsParentsOrReportedWhenItCannotBe) {
    const fs::path root = testing::TestFolder();
    EXPECT_TRUE(CreateDataFolder(root / "a" / "b"));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_TRUE(CreateDataFolder(root / "a" / "b")) << "an existing folder is fine";

    testing::WriteFile(root / "file", "in the way");
    testing::CapturedLog log;
    EXPECT_FALSE(CreateDataFolder(root / "file"));
    EXPECT_FALSE(CreateDataFolder(root / "file" / "below"));
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace engine::services
