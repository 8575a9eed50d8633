/*
 * Switches the kiosk between its screens, with current_screen and previous_screen as the shared
 * state. Buttons and keys lead to screen_show, which updates both, lets screen_prepare run the new
 * screen's hook and show it, and then hides the old one. Handles and hooks have to be filled in
 * before a screen can be matched to its hook.
 */
#include "app/navigation.h"

#include <gdk/gdkkeysyms.h>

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

GtkWidget* current_screen = nullptr;
GtkWidget* previous_screen = nullptr;

ScreenHooks screen_hooks{};
void (*backspace_view_local)() = nullptr;
void (*backspace_remo)() = nullptr;

void screen_show(GtkWidget* screen) {
    if (screen == current_screen)
        return;
    // Both are updated before the hook runs, so a hook already sees the new state.
    previous_screen = current_screen;
    current_screen = screen;
    screen_prepare(screen);
    // The new screen is up before the old one goes, so nothing shows between.
    if (previous_screen)
        gtk_widget_hide(previous_screen);
    if (screen == window_check_message || screen == window_info_message)
        gtk_main();
}

void screen_prepare(GtkWidget* screen) {
    // Built anew on each call, so it holds the handles and hooks as they are now; a static table
    // would keep those of the first call.
    const struct {
        GtkWidget* handle;
        void (*hook)();
    } table[] = {
        {window_main, screen_hooks.main},
        {window_remo, screen_hooks.remo},
        {window_remo_add, screen_hooks.remo_add},
        {config_screen, screen_hooks.config},
        {window_view_local, screen_hooks.view_local},
        {window_password, screen_hooks.password},
        {window_graphic, nullptr},
        {window_error_message, screen_hooks.error},
        {window_info_message, screen_hooks.info},
        {window_check_message, screen_hooks.check},
        {window_search, screen_hooks.search},
    };
    for (const auto& entry : table) {
        // A null screen must not match a handle that is still null.
        if (entry.handle && entry.handle == screen) {
            if (entry.hook)
                entry.hook();
            break;
        }
    }
    if (screen)
        gtk_widget_show(screen);
}

void screen_back() {
    GtkWidget* s = current_screen;
    // Fixed parents keep Back from reopening a dialog: after an error over window_remo is closed,
    // previous_screen is the error dialog, yet Back goes to window_main.
    if (s == window_main || s == window_remo || s == window_view_local || s == config_screen)
        screen_show(window_main);
    else if (s == window_remo_add || s == window_search)
        screen_show(window_remo);
    else
        screen_show(previous_screen);
}

void screen_home() { screen_show(window_main); }
void show_remo_clicked() { screen_show(window_remo); }
void show_view_clicked() { screen_show(window_view_local); }

gboolean screen_key_press(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->state & GDK_CONTROL_MASK)
        return FALSE;
    switch (event->keyval) {
    case GDK_F5:
        screen_show(window_remo);
        break;
    case GDK_F6:
        screen_show(window_view_local);
        break;
    case GDK_Escape:
    case GDK_F12:
        screen_back();
        break;
    case GDK_BackSpace:
        if (current_screen == window_view_local && backspace_view_local)
            backspace_view_local();
        if (current_screen == window_remo && backspace_remo)
            backspace_remo();
        break;
    default:
        break;
    }
    // Lets GTK pass the key on, so BackSpace still edits a focused entry.
    return FALSE;
}

void flush_events() {
    // Syncs with the X server first, so that events caused by earlier requests are queued before
    // the loop looks.
    gdk_flush();
    while (gtk_events_pending())
        gtk_main_iteration();
}
