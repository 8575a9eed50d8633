// The keep-visible arithmetic of the lists' keyboard scrolling, on a real
// adjustment of a real scrolled window.
#include "ui/list_items.h"

#include <gtest/gtest.h>

TEST(RemoteScroll, KeepsTheTargetRowVisibleWithinBounds) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    struct Case {
        const char* what;
        GtkScrollType type;
        double value;
        int y; // the focused item's position
        double expected;
    };
    // Rows of 30 pixels; 1000 pixels of list in a view of 345, page
    // increment 310.5, so the value runs from 0 to 655.
    const Case cases[] = {
        {"step down, next row visible", GTK_SCROLL_STEP_FORWARD, 0, 0, 0},
        {"step down, next row below the view", GTK_SCROLL_STEP_FORWARD, 0, 300, 30},
        {"step down, next row still inside the view", GTK_SCROLL_STEP_FORWARD, 100, 260, 100},
        {"step down, fractional value truncated", GTK_SCROLL_STEP_FORWARD, 100.7, 400, 130},
        {"step down at the end stays in bounds", GTK_SCROLL_STEP_FORWARD, 640, 960, 655},
        {"step up, previous row above the view", GTK_SCROLL_STEP_BACKWARD, 300, 310, 270},
        {"step up, previous row visible", GTK_SCROLL_STEP_BACKWARD, 300, 360, 300},
        {"step up at the top stays in bounds", GTK_SCROLL_STEP_BACKWARD, 10, 20, 0},
        {"page down", GTK_SCROLL_PAGE_FORWARD, 0, 0, 310},
        {"page down near the end", GTK_SCROLL_PAGE_FORWARD, 500, 800, 655},
        {"page up", GTK_SCROLL_PAGE_BACKWARD, 400, 400, 89},
        {"page up near the top", GTK_SCROLL_PAGE_BACKWARD, 100, 100, 0},
        {"page up at the top: first row visible", GTK_SCROLL_PAGE_BACKWARD, 0, 60, 0},
        {"other scroll types change nothing", GTK_SCROLL_JUMP, 200, 500, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GtkObject* adj = gtk_adjustment_new(c.value, 0, 1000, 1, 310.5, 345);
        GtkWidget* sw = gtk_scrolled_window_new(nullptr, GTK_ADJUSTMENT(adj));
        g_object_ref_sink(sw);
        // The setter clamps; the case values are meant as they are.
        GTK_ADJUSTMENT(adj)->value = c.value;
        int changes = 0;
        g_signal_connect_swapped(adj, "value-changed", G_CALLBACK(+[](int* n) { ++*n; }), &changes);

        GtkWidget* item = gtk_list_item_new();
        g_object_ref_sink(item);
        item->allocation = {0, c.y, 400, 30};

        scroll_to_keep_visible(sw, item, c.type);
        EXPECT_DOUBLE_EQ(GTK_ADJUSTMENT(adj)->value, c.expected);
        EXPECT_EQ(changes, c.expected != c.value ? 1 : 0);
        EXPECT_DOUBLE_EQ(GTK_ADJUSTMENT(adj)->step_increment, 30);
        g_object_unref(item);
        g_object_unref(sw);
    }
}
