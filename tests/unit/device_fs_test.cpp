// Directory walks, path joining and tree removal on box paths.
#include "device/fs_util.h"
#include "tests/support/sim_box.h"
#include "tests/unit/device_test_util.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns an empty string when the working directory cannot be determined, which no expected path
// in these tests equals.
std::string cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : "";
}

} // namespace

TEST(Subdirs, VisibleDirectoriesOnlyInDirectoryOrder) {
    SimBox box;
    for (const char* d : {"/slides/alpha", "/slides/.beta", "/slides/gamma", "/slides/outside"})
        box.mkdir(d);
    box.write("/slides/delta", "file");
    ASSERT_EQ(symlink(box.path("/slides/outside").c_str(), box.path("/slides/epsilon").c_str()), 0);
    box.remove("/slides/outside");
    box.mkdir("/var/outside");
    ASSERT_EQ(symlink(box.path("/var/outside").c_str(), box.path("/slides/epsilon2").c_str()), 0);

    std::vector<std::string> expected;
    for (const auto& n : box.listing("/slides"))
        if (n == "alpha" || n == "gamma")
            expected.push_back(n);

    std::vector<std::string> names{"stale"};
    EXPECT_EQ(directory_subdirs_list("/slides", names), 2);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(cwd(), box.root()); // the parent of the walked directory
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(directory_subdirs_count("/slides"), 2);
    EXPECT_EQ(cwd(), box.root());
}

TEST(Subdirs, ListStopsAt1024AndCountHasNoLimit) {
    SimBox box;
    box.mkdir("/slides/many");
    for (int i = 0; i < 1030; ++i)
        box.mkdir("/slides/many/d" + std::to_string(i));
    std::vector<std::string> names;
    EXPECT_EQ(directory_subdirs_list("/slides/many", names), 1024);
    EXPECT_EQ(names.size(), 1024u);
    EXPECT_EQ(cwd(), box.path("/slides"));
    EXPECT_EQ(directory_subdirs_count("/slides/many"), 1030);
    EXPECT_EQ(cwd(), box.path("/slides"));
}

TEST(Subdirs, UnopenableDirectory) {
    SimBox box;
    ASSERT_EQ(chdir(box.path("/tmp").c_str()), 0);
    OutputCapture errors(STDERR_FILENO);
    std::vector<std::string> names;
    OutputCapture out;
    EXPECT_EQ(directory_subdirs_list("/slides/none", names), -1);
    EXPECT_EQ(directory_subdirs_count("/slides/none"), -1);
    std::string printed = out.finish();
    std::string err = errors.finish();
    // Both the working directory and the path are box paths.
    EXPECT_EQ(printed, "/tmp\n/tmp\n");
    EXPECT_EQ(err, "cannot open directory: /slides/none\ncannot open directory: /slides/none\n");
    EXPECT_EQ(cwd(), box.path("/tmp"));
}

// One slash at the end of the directory and all slashes at the start of the name are dropped, then
// one is put between them. So "/slides//" keeps one of its two and gets a new one. A null
// directory counts as an empty one.
TEST(PathJoin, Table) {
    struct Case {
        const char* dir;
        const char* name;
        const char* result;
    } cases[] = {
        {"/slides", "x", "/slides/x"},
        {"/slides/", "//x", "/slides/x"},
        {"", "x", "/x"},
        {nullptr, "x", "/x"},
        {"/slides//", "x", "/slides//x"},
        {"/slides", "", "/slides/"},
        {"a", "b/c", "a/b/c"},
        {"/", "/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(path_join(c.dir, c.name), c.result)
            << (c.dir ? c.dir : "(null)") << " + " << c.name;
}

TEST(RemoveTree, MissingPath) {
    SimBox box;
    OutputCapture out;
    EXPECT_EQ(remove_tree("/slides/none", REMOVE_RECURSIVE | REMOVE_FORCE), 0);
    EXPECT_EQ(remove_tree("/slides/none", REMOVE_FORCE), 0);
    EXPECT_EQ(out.finish(), "");
    OutputCapture out2;
    EXPECT_EQ(remove_tree("/slides/none", 0), -1);
    EXPECT_EQ(out2.finish(), "cannot remove `/slides/none'");
}

TEST(RemoveTree, DirectoryNeedsRecursive) {
    SimBox box;
    box.write("/slides/p/slides/a.jpg", "x");
    OutputCapture out;
    EXPECT_EQ(remove_tree("/slides/p", REMOVE_FORCE), -1);
    EXPECT_EQ(out.finish(), "/slides/p: is a directory");
    EXPECT_TRUE(box.exists("/slides/p/slides/a.jpg"));
}

TEST(RemoveTree, WholeTreeButNotWhatLinksPointTo) {
    SimBox box;
    box.write("/slides/p/prj.prj", "x");
    box.write("/slides/p/slides/.thumb/a.jpg", "x");
    box.write("/slides/p/.hidden", "x");
    box.write("/var/keep/important", "keep");
    ASSERT_EQ(symlink(box.path("/var/keep").c_str(), box.path("/slides/p/link").c_str()), 0);
    ASSERT_EQ(symlink("/nowhere", box.path("/slides/p/dangling").c_str()), 0);
    OutputCapture out;
    EXPECT_EQ(remove_tree("/slides/p", REMOVE_RECURSIVE | REMOVE_FORCE), 0);
    EXPECT_EQ(out.finish(), "");
    EXPECT_FALSE(box.exists("/slides/p"));
    EXPECT_EQ(box.read("/var/keep/important"), "keep");

    box.write("/slides/f", "x");
    EXPECT_EQ(remove_tree("/slides/f", 0), 0);
    EXPECT_FALSE(box.exists("/slides/f"));
}

TEST(RemoveTree, FailingEntriesAreReportedAndTheRestRemoved) {
    SimBox box;
    box.write("/slides/p/a", "x");
    box.write("/slides/p/z", "x");
    // An entry that fails even for root: a tree deeper than the longest path
    // the system takes, built step by step from inside.
    box.mkdir("/slides/p/deep");
    ASSERT_EQ(chdir(box.path("/slides/p/deep").c_str()), 0);
    std::string level(200, 'd');
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(mkdir(level.c_str(), 0755), 0);
        ASSERT_EQ(chdir(level.c_str()), 0);
    }
    ASSERT_EQ(chdir("/"), 0);

    OutputCapture out;
    EXPECT_EQ(remove_tree("/slides/p", REMOVE_RECURSIVE | REMOVE_FORCE), -1);
    std::string printed = out.finish();
    EXPECT_NE(printed.find("unable to stat `/slides/p/deep/" + level + "/"), std::string::npos);
    EXPECT_NE(printed.find("unable to remove `/slides/p/deep'"), std::string::npos);
    EXPECT_TRUE(printed.ends_with("unable to remove `/slides/p'"))
        << printed.substr(printed.size() - 100);
    EXPECT_EQ(printed.find('\n'), std::string::npos);
    EXPECT_FALSE(box.exists("/slides/p/a"));
    EXPECT_FALSE(box.exists("/slides/p/z"));
    EXPECT_TRUE(box.exists("/slides/p/deep"));
}

namespace {

// A directory read that fails after `reads_before_failure` good reads, with
// EOVERFLOW as on a 32-bit build without large-file support. (A directory
// removed while it is read does not serve: glibc reports that as its end.)
int reads_before_failure = 0;

dirent* read_then_overflow(DIR* d) {
    // Counts down on every call, so 3 allows three good reads and the fourth fails. Below zero it
    // keeps failing until a test sets it again.
    if (reads_before_failure-- > 0)
        return readdir(d);
    // readdir returns null both at the end and on an error; only errno tells them apart, so it has
    // to be set here.
    errno = EOVERFLOW;
    return nullptr;
}

} // namespace

TEST(Subdirs, FailedReadIsAnErrorNotTheEnd) {
    SimBox box;
    for (const char* d : {"/slides/a", "/slides/b", "/slides/c"})
        box.mkdir(d);
    ScopedDirRead seam(read_then_overflow);
    // At the first read, between entries, at the last read (where the end
    // would have come).
    for (int good_reads : {0, 3, 5}) {
        for (bool listing : {true, false}) {
            SCOPED_TRACE((listing ? "list, good reads " : "count, good reads ") +
                         std::to_string(good_reads));
            reads_before_failure = good_reads;
            ASSERT_EQ(chdir("/"), 0);
            std::vector<std::string> names{"stale"};
            OutputCapture errors(STDERR_FILENO);
            OutputCapture out;
            int result = listing ? directory_subdirs_list("/slides", names)
                                 : directory_subdirs_count("/slides");
            EXPECT_EQ(out.finish(), "");
            EXPECT_EQ(errors.finish(),
                      "cannot read directory: /slides: Value too large for defined data type\n");
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(names.empty() || !listing);
            // Left where a whole walk leaves it: the walked directory's parent.
            EXPECT_EQ(cwd(), box.root());
        }
    }
    // Reads that do not fail: the whole directory.
    reads_before_failure = 1000;
    std::vector<std::string> names;
    EXPECT_EQ(directory_subdirs_list("/slides", names), 3);
    EXPECT_EQ(directory_subdirs_count("/slides"), 3);
}

TEST(RemoveTree, FailedReadKeepsTheDirectoryAndFails) {
    SimBox box;
    box.write("/slides/p/a", "x");
    box.write("/slides/p/b", "x");
    reads_before_failure = 0;
    ScopedDirRead seam(read_then_overflow);
    OutputCapture errors(STDERR_FILENO);
    OutputCapture out;
    EXPECT_EQ(remove_tree("/slides/p", REMOVE_RECURSIVE | REMOVE_FORCE), -1);
    EXPECT_EQ(out.finish(), "unable to remove `/slides/p'");
    EXPECT_EQ(errors.finish(),
              "cannot read directory: /slides/p: Value too large for defined data type\n");
    EXPECT_TRUE(box.exists("/slides/p/a"));
    EXPECT_TRUE(box.exists("/slides/p/b"));
}
