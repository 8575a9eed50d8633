#include "ui/navigation.h"

#include "ui/keyboard.h"

#include <gdk/gdkkeysyms.h>

GtkWidget* current_screen = nullptr;
GtkWidget* previous_screen = nullptr;

void screen_show(GtkWidget* screen) {
    if (screen == current_screen)
        return;
    previous_screen = current_screen;
    current_screen = screen;
    screen_prepare(screen);
    // The new screen is up before the old one goes, so nothing shows between.
    if (previous_screen)
        gtk_widget_hide(previous_screen);
    keyboard_screen_shown(screen);
    if (screen == window_check_message || screen == window_info_message)
        gtk_main();
}

void screen_prepare(GtkWidget* screen) {
    if (const ScreenEntry* e = screen_entry(screen); e && e->prepare)
        e->prepare();
    if (screen)
        gtk_widget_show(screen);
}

void screen_first_show(GtkWidget* screen) {
    gtk_widget_show(screen);
    current_screen = screen;
}

void screen_back() {
    const ScreenEntry* e = screen_entry(current_screen);
    // Without a fixed target, Back goes to previous_screen, which screen_show then swaps: after A
    // to B, repeated Back alternates between the two.
    screen_show(e && e->back ? *e->back : previous_screen);
}

void screen_home() {
    screen_show(window_main);
}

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
        if (const ScreenEntry* e = screen_entry(current_screen); e && e->backspace)
            e->backspace();
        break;
    default:
        break;
    }
    return FALSE;
}

void flush_events() {
    gdk_flush();
    while (gtk_events_pending())
        gtk_main_iteration();
}
