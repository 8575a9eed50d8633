#include "ui/keyboard_place.h"

namespace {

PanelRect grown(const PanelRect& r, int by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

bool clear_of(const PanelRect& p, std::span<const PanelRect> rects, int gap) {
    for (const PanelRect& r : rects)
        if (rects_overlap(p, grown(r, gap)))
            return false;
    return true;
}

// Candidates on a grid of 2 pixels, scanned top to bottom and left to right;
// the first of equal distance wins, so the answer does not depend on
// anything but the arguments.
std::optional<PanelRect> nearest_clear(const PanelRect& area, int w, int h,
                                       std::span<const PanelRect> must,
                                       std::span<const PanelRect> rather, const PanelRect& near,
                                       int gap) {
    std::optional<PanelRect> best;
    long best_distance = 0;
    const long cx = 2L * near.x + near.w; // centres, doubled
    const long cy = 2L * near.y + near.h;
    for (int y = area.y; y + h <= area.y + area.h; y += 2) {
        for (int x = area.x; x + w <= area.x + area.w; x += 2) {
            const PanelRect p{x, y, w, h};
            if (!clear_of(p, must, gap) || !clear_of(p, rather, gap))
                continue;
            const long dx = 2L * x + w - cx;
            const long dy = 2L * y + h - cy;
            const long d = dx * dx + dy * dy;
            if (!best || d < best_distance) {
                best = p;
                best_distance = d;
            }
        }
    }
    return best;
}

} // namespace

bool rects_overlap(const PanelRect& a, const PanelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::optional<PanelRect> panel_place(const PanelRect& area, int w, int h,
                                     std::span<const PanelRect> must,
                                     std::span<const PanelRect> rather, const PanelRect& near,
                                     int gap) {
    if (std::optional<PanelRect> p = nearest_clear(area, w, h, must, rather, near, gap))
        return p;
    return nearest_clear(area, w, h, must, {}, near, gap);
}
