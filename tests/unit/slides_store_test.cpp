// The project store without a display: project files, projects against
// folders, and the play list.
#include "slides/project_store.h"
#include "tests/screen/slides_fixture.h"
#include "tests/support/capture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Copies each name into a string of its own, so the result can still be compared after the list is
// freed. A null list gives an empty vector.
std::vector<std::string> entries(GList* list) {
    std::vector<std::string> out;
    for (GList* e = list; e; e = e->next)
        out.emplace_back(static_cast<const char*>(e->data));
    return out;
}

// Hands back only what the read prints; the list and the flag it leaves behind are for the caller
// to check.
std::string read_traced(const std::string& path) {
    OutputCapture capture;
    read_project_file(path);
    return capture.finish();
}

} // namespace

TEST(ProjectFile, PiecesAndTheirEntries) {
    SimBox box;
    // With CR LF the line is 1202 characters. It comes back as pieces of 999 and 203, and each
    // loses its last two: 997 and 201.
    const std::string long_line(1200, 'a');
    const std::string many = [] {
        std::string s;
        for (int i = 0; i < 1200; ++i)
            s += "s" + std::to_string(i) + ".png\r\n";
        return s;
    }();
    // Entries s0 to s1023 are kept and the other 176 dropped; the file as a whole is not refused.
    const std::vector<std::string> first_1024 = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 1024; ++i)
            v.push_back("s" + std::to_string(i) + ".png");
        return v;
    }();
    // One rule explains the expected names: the last two characters of a piece go, whatever they
    // are, then everything up to the last slash. "last.png" without a terminator so becomes
    // "last.p", and a piece shorter than two characters becomes an empty entry.
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> expected;
    } cases[] = {
        {"CR LF", "a.png\r\nb.jpg\r\n", {"a.png", "b.jpg"}},
        {"bare LF loses a real character", "slide01.jpg\n", {"slide01.jp"}},
        {"no terminator on the last line", "a.png\r\nlast.png", {"a.png", "last.p"}},
        {"empty line", "a.png\r\n\r\nb.png\r\n", {"a.png", "", "b.png"}},
        {"a bare LF alone", "\n", {""}},
        {"one character without terminator", "x", {""}},
        {"directory parts", "pictures/slide01.jpg\r\na/b/c.png\r\n", {"slide01.jpg", "c.png"}},
        {"backslash is no separator", "dir\\x.png\r\n", {"dir\\x.png"}},
        {"a name ending in a slash", "pictures/\r\n", {""}},
        {"1200 characters", long_line + "\r\n", {std::string(997, 'a'), std::string(201, 'a')}},
        {"empty file", "", {}},
        {"more than 1024 entries", many, first_1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.write("/slides/p/prj.prj", c.content);
        // The case before left the flag true; without the reset the check below could not fail.
        project_loaded = false;
        read_project_file("/slides/p/prj.prj");
        EXPECT_EQ(entries(current_file_list), c.expected);
        EXPECT_TRUE(project_loaded);
    }
}

TEST(ProjectFile, TracesAndAMissingFile) {
    SimBox box;
    box.write("/slides/p/prj.prj", "pictures/slide01.jpg\r\n\r\n");
    // The number is the entry's length after cutting. No "free" line is expected, so the test has
    // to start with no file list.
    EXPECT_EQ(read_traced("/slides/p/prj.prj"),
              "Project file: /slides/p/prj.prj\n-slide01.jpg-, 11\n--, 0\n");

    // The old list goes first; a missing file leaves the flag as it was.
    project_loaded = false;
    EXPECT_EQ(read_traced("/slides/q/prj.prj"),
              "free current_file_list\nProject file: /slides/q/prj.prj\n");
    EXPECT_EQ(current_file_list, nullptr);
    EXPECT_FALSE(project_loaded);
    // Nothing to free the second time.
    EXPECT_EQ(read_traced("/slides/q/prj.prj"), "Project file: /slides/q/prj.prj\n");
}

TEST(ProjectStore, ProjectsAgainstFolders) {
    SimBox box;
    box.write("/slides/plain/prj.prj", "a\r\n");
    box.write("/slides/plain/slides", "not a directory");
    box.write("/slides/alone/prj.prj", "a\r\n");
    make_dir(box, "/slides/nofile/slides");
    make_project(box, "/slides/real", {"a.png"});
    // The name "slides" only has to exist beside prj.prj; here it is a plain file and still
    // counts.
    EXPECT_TRUE(is_project("/slides/plain"));
    EXPECT_FALSE(is_project("/slides/alone"));
    EXPECT_FALSE(is_project("/slides/nofile"));
    EXPECT_TRUE(is_project("/slides/real"));
    EXPECT_FALSE(is_project("/slides"));
}

TEST(PlayList, CopyShuffleAndFind) {
    SimBox box;
    std::vector<std::string> names;
    std::string file;
    for (int i = 0; i < 12; ++i) {
        names.push_back("s" + std::to_string(i));
        file += names.back() + "\r\n";
    }
    box.write("/slides/p/prj.prj", file);
    // The test never reads the file itself: build_play_list does so from this path.
    project_file_path = "/slides/p/prj.prj";

    ASSERT_TRUE(build_play_list(false));
    EXPECT_EQ(entries(current_play_list), names);
    EXPECT_EQ(play_position, current_play_list);
    // Its own copies: the file list can go while the show runs.
    file_list_discard();
    EXPECT_EQ(entries(current_play_list), names);

    // The generator is never seeded, so a shuffle after start-up is the one
    // that the C library's initial state gives, every time.
    srandom(1);
    ASSERT_TRUE(build_play_list(true));
    std::vector<std::string> first = entries(current_play_list);
    EXPECT_NE(first, names);
    EXPECT_EQ(play_position, current_play_list);
    EXPECT_EQ(static_cast<const char*>(play_position->data), first[0]);
    // The same seed must give the same order again, which also shows that the shuffle starts from
    // the file's order, not from the last shuffled list.
    srandom(1);
    build_play_list(true);
    EXPECT_EQ(entries(current_play_list), first);
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    // Equal once sorted: the shuffle lost no entry and doubled none. Both sides need the sort, as
    // "s10" comes before "s2" in text order.
    EXPECT_EQ(sorted, expected);

    OutputCapture capture;
    build_play_list(false);
    find_in_play_list("s1");
    std::string out = capture.finish();
    // The search runs from the head and stops at the match, so s2 is not traced.
    EXPECT_NE(out.find("free current_play_list\nstart with -s1-\n-s0-\n-s1-\nfind\n"),
              std::string::npos)
        << out;
    ASSERT_NE(play_position, nullptr);
    EXPECT_STREQ(static_cast<const char*>(play_position->data), "s1");
    // A miss clears the position instead of leaving it on s1, so it must be checked before use.
    find_in_play_list("gone");
    EXPECT_EQ(play_position, nullptr);
}

TEST(PlayList, AnEmptyFileGivesNoList) {
    SimBox box;
    box.write("/slides/p/prj.prj", "");
    project_file_path = "/slides/p/prj.prj";
    OutputCapture capture;
    EXPECT_FALSE(build_play_list(true));
    std::string out = capture.finish();
    EXPECT_NE(out.find("new a play list failed...\n"), std::string::npos) << out;
    EXPECT_EQ(play_position, nullptr);
    EXPECT_EQ(current_play_list, nullptr);
}

TEST(ProjectStore, APathWithoutRoomForItsProjectFileIsNeverCut) {
    SimBox box;
    // "/prj.prj" adds 8 characters; 1023 fit.
    struct Case {
        // 1015 + 8 = 1023 just fits; 1016 + 8 = 1024 is refused.
        std::size_t length;
        bool fits;
    } cases[] = {{1014, true}, {1015, true}, {1016, false}, {1017, false}};
    char fill = 'a';
    for (const Case& c : cases) {
        const std::string dir = make_deep_dir(box, c.length, fill++);
        // The verdict turns on a single character, so a wrong length would make the case
        // meaningless.
        ASSERT_EQ(dir.size(), c.length);
        make_project(box, dir, {"a.png"});
        // Begun after the project is made, so only project_select's own messages are compared.
        OutputCapture capture(STDERR_FILENO);
        const bool selected = project_select(dir);
        const std::string err = capture.finish();
        EXPECT_EQ(selected, c.fits) << c.length;
        EXPECT_EQ(project_dir, dir) << c.length; // whole, for the delete
        if (c.fits) {
            EXPECT_EQ(project_file_path, dir + "/prj.prj");
            EXPECT_EQ(err, "");
        } else {
            // The fitting cases ran first and set this path, so a refusal must clear it, not
            // merely leave it alone.
            EXPECT_EQ(project_file_path, "") << c.length;
            EXPECT_EQ(err, "path too long: " + dir + "/prj.prj\n");
        }
    }
}
