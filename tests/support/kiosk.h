// The real program's start-up run in-process on a simulated box, under the
// X server of $DISPLAY, with its standard output captured. Tests drive the
// screens through GTK (clicks, key events) and read widgets, traces and the
// call log. One Kiosk per test process: start-up state is process-wide.
#pragma once

#include "tests/support/capture.h"
#include "tests/support/sim_box.h"

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

// A button event (press, release, double press) of `button` at (x, y) on a
// widget's own window, delivered as the X server delivers it; pending events
// are not run.
void button_event(GtkWidget* widget, GdkEventType type, guint button, double x, double y);

class Kiosk {
  public:
    // Runs start-up up to (not into) the main loop.
    explicit Kiosk(SimBox& box);
    ~Kiosk();

    // Everything the program wrote to standard output since start-up began.
    std::string output() const;
    // The output written since the last call of this function.
    std::string new_output();

    // A named widget of a screen (fails the test when it is missing).
    GtkWidget* w(GtkWidget* screen, const char* name) const;
    bool sensitive(GtkWidget* screen, const char* name) const;   // own flag
    std::string text(GtkWidget* screen, const char* name) const; // label or entry text
    void set_text(GtkWidget* screen, const char* name, const char* text) const;

    // A click on a named button (the "clicked" signal), then pending events.
    void click(GtkWidget* screen, const char* name);
    // A key press delivered to the screen's window as the X server would
    // deliver it (key handlers, accelerators, focus), then pending events.
    void key(GtkWidget* screen, guint keyval, GdkModifierType state = GdkModifierType(0));
    // Runs pending events; with ms > 0 runs the main loop for that long.
    void pump(int ms = 0);

    // Runs `action` once, from the main loop, as soon as `screen` is current
    // (for answering a modal dialog that a click is about to open). Polls
    // every 10 ms for at most timeout_ms.
    void when_current(GtkWidget* screen, std::function<void()> action, int timeout_ms = 5000);
    // Shortcuts: answer the confirmation dialog that is about to open.
    void answer_confirmation(bool ok);
    void dismiss_info();

    // Warnings logged through GLib since start-up ("Widget not found: ...").
    const std::vector<std::string>& warnings() const;

  private:
    SimBox& box_;
    OutputCapture stdout_;
    std::size_t read_mark_ = 0;
};
