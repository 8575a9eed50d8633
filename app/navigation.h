// The screens of the kiosk and the one way between them.
#pragma once

#include <gtk/gtk.h>

// One handle per screen, filled by start-up and never changed.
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

extern GtkWidget* current_screen;
extern GtkWidget* previous_screen;

// The prepare hooks of the screens, in the order screen_prepare tries them.
// Start-up fills the table; a hook left empty is skipped.
struct ScreenHooks {
    void (*main)();
    void (*remo)();
    void (*remo_add)();
    void (*config)();
    void (*view_local)();
    void (*password)();
    void (*error)();
    void (*info)();
    void (*check)();
    void (*search)();
};
extern ScreenHooks screen_hooks;

// Makes `screen` current: records the previous screen, runs the new one's
// prepare hook, shows it and hides the old one. For the confirmation and
// information dialogs it returns only when their nested main loop ends.
// Showing the current screen does nothing at all.
void screen_show(GtkWidget* screen);
void screen_prepare(GtkWidget* screen);
void screen_back();
void screen_home();
void show_remo_clicked();
void show_view_clicked();
// The key handler of most screens: F5, F6, Escape, F12, BackSpace. Never
// reports the key as handled.
gboolean screen_key_press(GtkWidget* window, GdkEventKey* event, gpointer);
// Runs every pending event (and due timer); never waits for new ones.
void flush_events();

// BackSpace actions of the two screens with a delete button; start-up sets
// them so that navigation needs no screen of its own.
extern void (*backspace_view_local)(); // click_delete_if_enabled
extern void (*backspace_remo)();       // remo_delete_if_enabled
