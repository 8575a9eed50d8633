// The screens of the kiosk: one handle per screen and the one table that says
// how each is built, dressed and prepared, and where Back leads from it.
#pragma once

#include <gtk/gtk.h>

#include <span>

// Filled by screens_build and never changed afterwards.
extern GtkWidget* window_main;
extern GtkWidget* window_remo;
extern GtkWidget* window_remo_add;
extern GtkWidget* window_search;
extern GtkWidget* window_password;
extern GtkWidget* window_view_local;
extern GtkWidget* window_graphic;
extern GtkWidget* config_screen; // window_config_200 or window_config_100
extern GtkWidget* window_error_message;
extern GtkWidget* window_info_message;
extern GtkWidget* window_check_message;

struct ScreenEntry {
    GtkWidget** handle;
    GtkWidget* (*build)();
    void (*prepare)() = nullptr;      // runs each time the screen is about to show
    const char* background = nullptr; // skin pictures, box paths
    const char* dialog = nullptr;     // the picture of "pixmap_dialog"
    const char* title = nullptr;
    bool dress_at_build = false;   // dressed right after it is built, not with the rest
    GtkWidget** back = nullptr;    // where Back leads; null: the previous screen
    void (*backspace)() = nullptr; // what BackSpace does on it
};

// Builds every screen in table order, then dresses the screens in the same
// order (those with dress_at_build were dressed when built), decoding each
// skin picture once.
void screens_build(std::span<const ScreenEntry> table);

// The registry's row of a screen, or null for a screen it does not know.
// The row may be changed (a test replaces a prepare hook).
ScreenEntry* screen_entry(GtkWidget* screen);
