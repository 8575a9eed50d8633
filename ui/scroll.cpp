#include "ui/scroll.h"

std::optional<int> scroll_keep_visible(const ScrollView& view, int row_y, int row_h,
                                       ScrollMove move) {
    const int v = static_cast<int>(view.value);
    int position = 0;
    int target = 0;
    switch (move) {
    case ScrollMove::StepBackward:
        position = v - row_h;
        target = row_y - row_h;
        break;
    case ScrollMove::StepForward:
        position = v + row_h;
        target = row_y + row_h;
        break;
    case ScrollMove::PageBackward:
        position = static_cast<int>(v - view.page_increment);
        target = 0;
        break;
    case ScrollMove::PageForward:
        position = static_cast<int>(v + view.page_increment);
        target = static_cast<int>(view.upper - row_h);
        break;
    case ScrollMove::Other:
        return std::nullopt;
    }
    if (position < view.lower)
        position = static_cast<int>(view.lower);
    if (position > view.upper - view.page_size)
        position = static_cast<int>(view.upper - view.page_size);

    if (view.value <= target && target < view.value + view.page_size - row_h)
        return std::nullopt; // the row is already fully visible
    return position;
}
