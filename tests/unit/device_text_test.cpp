// Texts cut to their buffers, and paths that are never cut.
#include "device/text.h"
#include "tests/support/capture.h"

#include <gtest/gtest.h>

TEST(Utf8Cut, BacksOffToTheLastWholeCharacter) {
    const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac", clef = "\xf0\x9d\x84\x9e";
    struct Case {
        std::string text;
        std::size_t size;
        std::string expected;
    } cases[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"ab" + e_acute, 5, "ab" + e_acute},
        {"abc" + e_acute, 4, "abc"},
        {"a" + euro, 5, "a" + euro},
        {"ab" + euro, 4, "ab"},
        {"a" + clef, 6, "a" + clef},
        {"ab" + clef, 5, "ab"},
        {"", 1, ""},
        {"x", 0, ""},
        // Not UTF-8 at the cut: bytes as they are.
        {"abc\xe9\xe9", 4, "abc"},
        {"ab\xe9\xe9", 4, "ab\xe9"},
    };
    // The size counts the ending NUL, so at most size - 1 bytes remain. "ab" and the euro sign
    // with size 4 leave room for three bytes, which would split the sign, so only "ab" stays.
    for (const Case& c : cases)
        EXPECT_EQ(utf8_cut(c.text, c.size), c.expected) << c.text << " / " << c.size;
}

TEST(PathFormat, WholeOrNothing) {
    struct Case {
        std::size_t dir_length;
        bool fits;
    } cases[] = {{1020, true}, {1021, true}, {1022, false}, {1023, false}};
    for (const Case& c : cases) {
        const std::string dir(c.dir_length, 'd');
        OutputCapture errors(STDERR_FILENO);
        std::optional<std::string> path = path_format(1024, "%s/%s", dir.c_str(), "c");
        const std::string err = errors.finish();
        if (c.fits) {
            ASSERT_TRUE(path.has_value()) << c.dir_length;
            EXPECT_EQ(*path, dir + "/c");
            EXPECT_EQ(err, "");
        } else {
            EXPECT_FALSE(path.has_value()) << c.dir_length;
            EXPECT_EQ(err, "path too long: " + dir + "/c\n");
        }
    }
}
