// The one way between the screens.
#pragma once

#include "ui/registry.h"
#include "ui/screen_keys.h"

#include <gtk/gtk.h>

extern GtkWidget* current_screen;
// Set by screen_show, and by screen_previous_set where Back from the next
// screen must lead elsewhere.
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
// Where Back (and a message dialog's OK) from the current screen leads: in
// place of the screen that was current before it.
void screen_previous_set(GtkWidget* screen);
void screen_home();
// Runs every pending event (and due timer); never waits for new ones.
void flush_events();
