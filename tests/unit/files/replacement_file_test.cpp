// Files written beside their target and renamed over it only when complete.

#include "files/replacement_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/fatal_capture.h"
#include "tests/support/temp_dir.h"
#include "text/fatal.h"

namespace {

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

TEST(ReplacementFile, TheTargetChangesOnlyWhenCommitted) {
    TempDir dir;
    std::string target = dir.write("level.lvl", "old");
    {
        ReplacementFile file;
        ASSERT_TRUE(file.open(target));
        file.write("new", 3);
        EXPECT_EQ(readHostFile(target), "old");
        // The second name is the temporary file beside the target.
        EXPECT_EQ(namesIn(dir.path()).size(), 2u);
        // Commit renames the temporary file over the target, leaving a single name.
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(readHostFile(target), "new");
    EXPECT_EQ(namesIn(dir.path()), Names{"level.lvl"});
}

// The first file is dropped by its destructor without a commit. The second is discarded
// explicitly, after which commit returns false.
TEST(ReplacementFile, AbandonedFilesLeaveTheTargetAsItWas) {
    TempDir dir;
    std::string target = dir.write("level.lvl", "old");
    {
        ReplacementFile file;
        ASSERT_TRUE(file.open(target));
        file.write("half", 4);
    }
    ReplacementFile discarded;
    ASSERT_TRUE(discarded.open(target));
    discarded.discard();
    EXPECT_FALSE(discarded.commit());
    EXPECT_EQ(readHostFile(target), "old");
    EXPECT_EQ(namesIn(dir.path()), Names{"level.lvl"});
}

TEST(ReplacementFile, AFatalErrorRemovesEveryOpenTemporaryFile) {
    TempDir dir;
    std::string target = dir.write("map.pcx", "old");
    ReplacementFile first, second;
    ASSERT_TRUE(first.open(target));
    // Opening the same target twice gives each object its own temporary file.
    ASSERT_TRUE(second.open(target));  // a temporary file of its own, beside the first one's
    EXPECT_EQ(namesIn(dir.path()).size(), 3u);
    // A fatal error deletes the temporary files of every open ReplacementFile and clears their
    // handles, so later commits fail.
    fatalMessageOf([] { FatalError("stop"); });
    EXPECT_EQ(namesIn(dir.path()), Names{"map.pcx"});
    EXPECT_EQ(first.file(), nullptr);
    EXPECT_FALSE(second.commit());
    EXPECT_EQ(readHostFile(target), "old");
}

TEST(ReplacementFile, AMissingFolderCannotBeWritten) {
    TempDir dir;
    ReplacementFile file;
    // open returns false when the target's folder does not exist, and a commit after that also
    // fails.
    EXPECT_FALSE(file.open(dir / "missing/x.bin"));
    EXPECT_FALSE(file.commit());
}

}  // namespace
