// Where the on-screen keyboard goes on a screen: plain rectangles, no
// toolkit.
#pragma once

#include <optional>
#include <span>

struct PanelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

bool rects_overlap(const PanelRect& a, const PanelRect& b);

// A place for a panel of w x h inside `area` that keeps a gap of `gap`
// pixels from every rectangle of `must`, and from those of `rather` as
// well wherever the area leaves room for that. Of the places allowed, the
// one whose centre is nearest the centre of `near` (the entry typed into).
// None when no place clears `must`.
std::optional<PanelRect> panel_place(const PanelRect& area, int w, int h,
                                     std::span<const PanelRect> must,
                                     std::span<const PanelRect> rather, const PanelRect& near,
                                     int gap = 4);
