#include "ui/input_guard.h"

#include "device/command.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// Server times (milliseconds, wrapping) after `stale_from` and up to
// `stale_to`: from the input whose handling ran a tool to the end of that
// handling. Presses stamped in between were made while the program stood.
bool stale_known = false;
guint32 stale_from = 0;
guint32 stale_to = 0;
// One bit per button whose press was dropped: its release goes as well, so
// no widget sees a release without its press.
guint32 dropped_presses = 0;
// An unmapped window of our own, for reading the server's clock.
GdkWindow* clock_window = nullptr;

bool later(guint32 a, guint32 b) {
    return static_cast<gint32>(a - b) > 0;
}

bool is_press(GdkEventType type) {
    return type == GDK_BUTTON_PRESS || type == GDK_2BUTTON_PRESS || type == GDK_3BUTTON_PRESS;
}

guint32 button_bit(const GdkEvent* event) {
    return 1u << (event->button.button & 31u);
}

bool stale(guint32 time) {
    return stale_known && time != GDK_CURRENT_TIME && later(time, stale_from) &&
           !later(time, stale_to);
}

// The handling of the input stamped `time` ran a tool and has just ended.
void mark_stale_since(guint32 time) {
    guint32 now = gdk_x11_get_server_time(clock_window);
    // A handling that began inside the last stale span (a press handled
    // within a dialog's loop, under a handler that is still running) widens
    // that span instead of replacing it.
    if (!stale_known || later(time, stale_to) || later(stale_from, time))
        stale_from = time;
    stale_to = now;
    stale_known = true;
}

void dispatch(GdkEvent* event, gpointer) {
    const GdkEventType type = event->type;
    const guint32 time = gdk_event_get_time(event);
    if (is_press(type) && stale(time)) {
        dropped_presses |= button_bit(event);
        return;
    }
    if (type == GDK_BUTTON_RELEASE && (dropped_presses & button_bit(event))) {
        dropped_presses &= ~button_bit(event);
        return;
    }
    const bool input = is_press(type) || type == GDK_BUTTON_RELEASE || type == GDK_KEY_PRESS;
    const unsigned long ran = children_run();
    gtk_main_do_event(event);
    if (input && time != GDK_CURRENT_TIME && children_run() != ran)
        mark_stale_since(time);
}

} // namespace

void input_guard_install() {
    GdkWindowAttr attr = {};
    attr.window_type = GDK_WINDOW_TOPLEVEL;
    attr.wclass = GDK_INPUT_ONLY;
    attr.width = 1;
    attr.height = 1;
    attr.event_mask = GDK_PROPERTY_CHANGE_MASK;
    clock_window = gdk_window_new(nullptr, &attr, 0);
    gdk_event_handler_set(dispatch, nullptr, nullptr);
}
