// The one way between the screens.
#pragma once

#include "ui/registry.h"

#include <gtk/gtk.h>

extern GtkWidget* current_screen;
// Set by screen_show; a caller may point it elsewhere where Back from the
// next screen must lead there.
extern GtkWidget* previous_screen;

// Makes `screen` current: records the previous screen, runs the new one's
// prepare hook, shows it and hides the old one. For the confirmation and
// information dialogs it returns only when their nested main loop ends.
// Showing the current screen does nothing at all.
void screen_show(GtkWidget* screen);
void screen_prepare(GtkWidget* screen);
// The first screen of the run: shown and made current, no prepare hook.
void screen_first_show(GtkWidget* screen);
void screen_back();
void screen_home();
// The key handler of most screens: F5, F6, Escape, F12, BackSpace. Never
// reports the key as handled.
gboolean screen_key_press(GtkWidget* window, GdkEventKey* event, gpointer);
// Runs every pending event (and due timer); never waits for new ones.
void flush_events();
