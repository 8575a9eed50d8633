// Where the keyboard panel goes: clear of what must stay uncovered, of what
// should where there is room, nearest the entry, none when nothing fits.
#include "ui/keyboard_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const PanelRect screen{0, 0, 800, 600};

bool clear(const PanelRect& p, const std::vector<PanelRect>& rects, int gap) {
    for (const PanelRect& r : rects)
        if (rects_overlap(p, {r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap}))
            return false;
    return true;
}

} // namespace

TEST(KeyboardPlace, Overlap) {
    EXPECT_TRUE(rects_overlap({0, 0, 10, 10}, {9, 9, 5, 5}));
    EXPECT_FALSE(rects_overlap({0, 0, 10, 10}, {10, 0, 5, 5})); // edges touch
    EXPECT_FALSE(rects_overlap({0, 0, 10, 10}, {0, 10, 5, 5}));
    EXPECT_TRUE(rects_overlap({0, 0, 100, 100}, {40, 40, 5, 5})); // inside
}

TEST(KeyboardPlace, ClearNearestAndInside) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<PanelRect> must, rather;
        PanelRect near;
        PanelRect expected;
    };
    const PanelRect entry{300, 280, 200, 30};
    const Case cases[] = {
        // Nothing else in the way: right under or over the entry; of the
        // two equally near, the one found first (the upper).
        {"beside the entry", 200, 100, {entry}, {}, entry, {300, 176, 200, 100}},
        // A button under the entry: above it.
        {"button below", 200, 100, {entry, {300, 314, 200, 60}}, {}, entry, {300, 176, 200, 100}},
        // A prompt above the entry, to be spared if possible: under it then.
        {"prompt spared", 200, 100, {entry}, {{300, 250, 200, 20}}, entry, {300, 314, 200, 100}},
        // No room that spares the prompt as well: it is covered, the entry not.
        {"covered when nothing else fits",
         800,
         280,
         {entry},
         {{0, 0, 800, 20}, {0, 580, 800, 20}},
         entry,
         {0, 314, 800, 280}},
        // Pressed into a corner by the screen's edge.
        {"at the edge",
         300,
         300,
         {{0, 0, 800, 200}, {0, 200, 400, 400}},
         {},
         {0, 0, 10, 10},
         {404, 204, 300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = panel_place(screen, c.w, c.h, c.must, c.rather, c.near);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, c.expected.x);
        EXPECT_EQ(p->y, c.expected.y);
        EXPECT_EQ(p->w, c.w);
        EXPECT_EQ(p->h, c.h);
        EXPECT_TRUE(clear(*p, c.must, 4));
        EXPECT_GE(p->x, 0);
        EXPECT_GE(p->y, 0);
        EXPECT_LE(p->x + p->w, 800);
        EXPECT_LE(p->y + p->h, 600);
    }
}

TEST(KeyboardPlace, NoneWhenNothingFits) {
    const std::vector<PanelRect> must = {{390, 290, 20, 20}};
    EXPECT_FALSE(panel_place(screen, 801, 10, {}, {}, screen));
    EXPECT_FALSE(panel_place(screen, 500, 400, must, {}, screen));
    EXPECT_TRUE(panel_place(screen, 800, 280, must, {}, screen));
}
