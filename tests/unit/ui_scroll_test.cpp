// The keep-visible arithmetic of the lists' keyboard scrolling, on plain
// values (no toolkit, no display).
#include "tests/unit/ui_scroll_cases.h"
#include "ui/scroll.h"

#include <gtest/gtest.h>

#include <optional>

TEST(RemoteScroll, KeepsTheTargetRowVisibleWithinBounds) {
    for (const ScrollCase& c : scroll_cases) {
        SCOPED_TRACE(c.what);
        ScrollView view = scroll_view;
        view.value = c.value;
        const std::optional<int> value = scroll_keep_visible(view, c.y, scroll_row_height, c.move);
        EXPECT_DOUBLE_EQ(value ? *value : c.value, c.expected);
        // The view moves only when its value changes.
        EXPECT_EQ(value.has_value(), c.expected != c.value);
    }
}
