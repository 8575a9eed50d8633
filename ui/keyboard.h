// The on-screen keyboard of a box used by touch alone: a number pad for the
// address entries and a full layout for the others, each a window of its
// own above the screens. It exists only on a box whose setting asks for it.
#pragma once

#include <gtk/gtk.h>

#include <span>

enum class KeyboardPad { Numbers, Letters };

// An entry that the keyboard types into, the pad it gets and the button that
// finishes what it holds (kept uncovered, like the entry).
struct KeyboardTarget {
    GtkWidget** screen;
    const char* entry;
    KeyboardPad pad;
    const char* finish;
};

// Builds both panels, hidden, and ties them to the entries: touching one
// shows its pad. Called once, after the screens are built.
void keyboard_setup(std::span<const KeyboardTarget> list);

// Called by navigation after each change of screen: the panel goes, and
// comes back for the entry that the new screen gave its focus, if it is one
// of the targets. Does nothing when the keyboard was never set up.
void keyboard_screen_shown(GtkWidget* screen);

// The panel of a pad, or null while the keyboard is not set up.
GtkWidget* keyboard_panel(KeyboardPad pad);
// The entry the shown panel types into; null while no panel is shown.
GtkWidget* keyboard_entry();
