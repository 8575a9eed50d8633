// The one KEY=value line parser that the settings store and the default
// remote password read through.
#include "device/settings.h"

#include <gtest/gtest.h>

TEST(SettingLineParse, KeyValueAndQuotes) {
    struct Case {
        const char* line;
        bool usable;
        const char* key;
        const char* value;
        bool escaped;
    } cases[] = {
        {"KEY=value", true, "KEY", "value", false},
        {"KEY=value\n", true, "KEY", "value", false},
        {"KEY=\"two words\"\n", true, "KEY", "two words", false},
        {"KEY='single'", true, "KEY", "single", false},
        {"KEY=$'a\\tb'", true, "KEY", "a\\tb", true},
        {"KEY=\"\"", true, "KEY", "", false},
        {"KEY=\"open", true, "KEY", "\"open", false},
        {"KEY='mixed\"", true, "KEY", "'mixed\"", false},
        {"KEY=$'", true, "KEY", "$'", false},
        {"KEY=a=b", true, "KEY", "a=b", false},
        {"==KEY=v", true, "KEY", "v", false},
        {"KEY=", false, "", "", false},
        {"KEY=\n", false, "", "", false},
        {"no equals sign", false, "", "", false},
        {"===", false, "", "", false},
        {"", false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<SettingLine> parsed = setting_line_parse(c.line);
        ASSERT_EQ(parsed.has_value(), c.usable);
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->key, c.key);
        EXPECT_EQ(parsed->value, c.value);
        EXPECT_EQ(parsed->escaped, c.escaped);
    }
}
