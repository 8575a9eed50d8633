// The lists' keyboard scrolling on a real adjustment of a real scrolled
// window: the keep-visible cases of the arithmetic, the value-changed signal
// once per move, and a row as the step.
#include "tests/unit/ui_scroll_cases.h"
#include "ui/list_items.h"

#include <gtest/gtest.h>

namespace {

GtkScrollType scroll_type(ScrollMove move) {
    switch (move) {
    case ScrollMove::StepBackward:
        return GTK_SCROLL_STEP_BACKWARD;
    case ScrollMove::StepForward:
        return GTK_SCROLL_STEP_FORWARD;
    case ScrollMove::PageBackward:
        return GTK_SCROLL_PAGE_BACKWARD;
    case ScrollMove::PageForward:
        return GTK_SCROLL_PAGE_FORWARD;
    case ScrollMove::Other:
        break;
    }
    return GTK_SCROLL_JUMP;
}

} // namespace

TEST(RemoteScroll, TheAdjustmentOfAScrolledWindowFollows) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    for (const ScrollCase& c : scroll_cases) {
        SCOPED_TRACE(c.what);
        GtkObject* adj = gtk_adjustment_new(c.value, scroll_view.lower, scroll_view.upper, 1,
                                            scroll_view.page_increment, scroll_view.page_size);
        GtkWidget* sw = gtk_scrolled_window_new(nullptr, GTK_ADJUSTMENT(adj));
        g_object_ref_sink(sw);
        // The setter clamps; the case values are meant as they are.
        GTK_ADJUSTMENT(adj)->value = c.value;
        int changes = 0;
        g_signal_connect_swapped(adj, "value-changed", G_CALLBACK(+[](int* n) { ++*n; }), &changes);

        GtkWidget* item = gtk_list_item_new();
        g_object_ref_sink(item);
        item->allocation = {0, c.y, 400, scroll_row_height};

        scroll_to_keep_visible(sw, item, scroll_type(c.move));
        EXPECT_DOUBLE_EQ(GTK_ADJUSTMENT(adj)->value, c.expected);
        EXPECT_EQ(changes, c.expected != c.value ? 1 : 0);
        EXPECT_DOUBLE_EQ(GTK_ADJUSTMENT(adj)->step_increment, scroll_row_height);
        g_object_unref(item);
        g_object_unref(sw);
    }
}
