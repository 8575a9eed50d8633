/*
 * Builds the screens from a table, stores each new widget through its row's handle and puts the
 * skin pictures on it. screens_build does both inside one SkinSession, so rows naming the same
 * picture share one decoded pixmap. Later, screen_entry finds a row by comparing a widget with
 * what the handles point to.
 */
#include "ui/registry.h"

#include "ui/recipe.h"
#include "ui/skin.h"

#include <vector>

GtkWidget* window_main = nullptr;
GtkWidget* window_remo = nullptr;
GtkWidget* window_remo_add = nullptr;
GtkWidget* window_search = nullptr;
GtkWidget* window_password = nullptr;
GtkWidget* window_view_local = nullptr;
GtkWidget* window_graphic = nullptr;
GtkWidget* config_screen = nullptr;
GtkWidget* window_error_message = nullptr;
GtkWidget* window_info_message = nullptr;
GtkWidget* window_check_message = nullptr;

namespace {

std::vector<ScreenEntry> entries;

void dress(const ScreenEntry& e) {
    GtkWidget* screen = *e.handle;
    if (e.background)
        skin_set_background(screen, e.background);
    if (e.dialog)
        skin_set_picture(widget_by_name(screen, "pixmap_dialog"), e.dialog);
    if (e.title)
        skin_set_title(screen, e.title);
}

} // namespace

void screens_build(std::span<const ScreenEntry> table) {
    // Pointers returned by screen_entry point into this copy, so assigning it again can invalidate
    // them.
    entries.assign(table.begin(), table.end());
    SkinSession skin;
    for (const ScreenEntry& e : entries) {
        *e.handle = e.build();
        if (e.dress_at_build)
            dress(e);
    }
    for (const ScreenEntry& e : entries)
        if (!e.dress_at_build)
            dress(e);
}

ScreenEntry* screen_entry(GtkWidget* screen) {
    if (!screen)
        return nullptr;
    // By reference, so the caller gets the stored row.
    for (ScreenEntry& e : entries)
        if (*e.handle == screen)
            return &e;
    return nullptr;
}
