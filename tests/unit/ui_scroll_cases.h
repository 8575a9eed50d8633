// The keep-visible cases of the lists' keyboard scrolling, for the arithmetic
// (tests/unit/ui_scroll_test.cpp) and the adjustment of a real scrolled
// window (tests/screen/ui_scroll_test.cpp).
#pragma once

#include "ui/scroll.h"

struct ScrollCase {
    const char* what;
    ScrollMove move;
    double value;
    int y; // the focused item's position
    double expected;
};

// Rows of 30 pixels; 1000 pixels of list in a view of 345, page increment
// 310.5, so the value runs from 0 to 655.
constexpr int scroll_row_height = 30;
constexpr ScrollView scroll_view{0, 0, 1000, 345, 310.5}; // value: the case's

inline constexpr ScrollCase scroll_cases[] = {
    {"step down, next row visible", ScrollMove::StepForward, 0, 0, 0},
    {"step down, next row below the view", ScrollMove::StepForward, 0, 300, 30},
    {"step down, next row still inside the view", ScrollMove::StepForward, 100, 260, 100},
    {"step down, fractional value truncated", ScrollMove::StepForward, 100.7, 400, 130},
    {"step down at the end stays in bounds", ScrollMove::StepForward, 640, 960, 655},
    {"step up, previous row above the view", ScrollMove::StepBackward, 300, 310, 270},
    {"step up, previous row visible", ScrollMove::StepBackward, 300, 360, 300},
    {"step up at the top stays in bounds", ScrollMove::StepBackward, 10, 20, 0},
    {"page down", ScrollMove::PageForward, 0, 0, 310},
    {"page down near the end", ScrollMove::PageForward, 500, 800, 655},
    {"page up", ScrollMove::PageBackward, 400, 400, 89},
    {"page up near the top", ScrollMove::PageBackward, 100, 100, 0},
    {"page up at the top: first row visible", ScrollMove::PageBackward, 0, 60, 0},
    {"other scroll types change nothing", ScrollMove::Other, 200, 500, 200},
};
