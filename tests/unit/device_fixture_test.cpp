// The test support that the device tests stand on: the output capture and
// the temporary folder.
#include "device/command.h"
#include "tests/support/capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t inode_of(int fd) {
    struct stat st {};
    fstat(fd, &st);
    return st.st_ino;
}

} // namespace

TEST(OutputCapture, HoldsMoreThanAPipeBufferAndGivesTheDescriptorBack) {
    ino_t before = inode_of(1);
    std::string big(1 << 20, 'x');
    for (std::size_t i = 0; i < big.size(); i += 4096)
        big[i] = char('a' + i / 4096 % 26);
    OutputCapture out;
    EXPECT_NE(inode_of(1), before);
    std::fwrite(big.data(), 1, big.size(), stdout);
    EXPECT_EQ(out.text(), big); // everything so far, while the capture goes on
    std::fputs("end\n", stdout);
    EXPECT_EQ(out.finish(), big + "end\n");
    EXPECT_EQ(inode_of(1), before);
    EXPECT_EQ(out.finish(), big + "end\n"); // a second finish changes nothing
}

TEST(OutputCapture, TakesWhatChildrenWriteAndStandardError) {
    OutputCapture out;
    OutputCapture err(STDERR_FILENO);
    std::printf("parent ");
    std::fflush(stdout); // before the child's, which the stream does not see
    EXPECT_EQ(command_status("printf child; printf oops >&2"), 0);
    EXPECT_EQ(out.finish(), "parent child");
    EXPECT_EQ(err.finish(), "oops");
}

TEST(TempDir, IsFreshAndGoesWithEverythingInIt) {
    std::string path;
    {
        TempDir dir("ombrix-fixture-");
        path = dir.path();
        EXPECT_EQ(path.rfind("/tmp/ombrix-fixture-", 0), 0u) << path;
        EXPECT_EQ(path.size(), std::string("/tmp/ombrix-fixture-XXXXXX").size());
        ASSERT_TRUE(std::filesystem::is_directory(path));
        EXPECT_TRUE(std::filesystem::is_empty(path));
        TempDir other("ombrix-fixture-");
        EXPECT_NE(other.path(), path);
        std::filesystem::create_directories(path + "/a/b");
        std::ofstream(path + "/a/b/f") << "x";
        ASSERT_EQ(symlink("/", (path + "/a/root").c_str()), 0); // not followed
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists("/bin"));

    {
        TempDir kept("ombrix-fixture-");
        path = kept.path();
        kept.keep();
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::remove_all(path);
}
