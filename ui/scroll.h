// The arithmetic of the lists' keyboard scrolling on plain values: where the
// view of a scrolled list goes so that the row the focus moves to stays fully
// visible. No toolkit: ui/list_items.cpp reads and writes the adjustment.
#pragma once

#include <optional>

// A keyboard move of the focus in a list: a row or a page up or down; any
// other move of the toolkit's leaves the view where it is.
enum class ScrollMove { StepBackward, StepForward, PageBackward, PageForward, Other };

// The vertical view of a scrolled list, as its adjustment holds it.
struct ScrollView {
    double value;
    double lower;
    double upper;
    double page_size;
    double page_increment;
};

// The view's new value for a move from the row at `row_y`, `row_h` high (a
// row moves the view by one row, a page by the page increment, within the
// bounds), or nothing when the row the focus moves to is already fully visible.
std::optional<int> scroll_keep_visible(const ScrollView& view, int row_y, int row_h,
                                       ScrollMove move);
