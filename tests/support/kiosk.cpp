/*
 * Runs the program's start-up inside the test process and drives its screens from test code. Input
 * goes in either as calls on named widgets or as GDK events built by event_on and dispatched by
 * deliver. click and key end with pump, so pending events have run before the test looks at the
 * result. A modal dialog holds up the call that opens it, so its answer is queued beforehand with
 * when_current, whose timer fires inside the dialog's own loop.
 */
#include "tests/support/kiosk.h"

#include "app/startup.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

std::vector<std::string> logged_warnings;

void log_handler(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    // The level is a bit set that can carry flags beside the level itself, so it is masked, not
    // compared.
    if (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL))
        logged_warnings.emplace_back(message);
    g_log_default_handler(domain, level, message, nullptr);
}

// Owned by its GLib timer once when_current has made it: poll_pending deletes it just before each
// return of FALSE, which removes the timer.
struct Pending {
    GtkWidget* screen;
    std::function<void()> action;
    int remaining_ms;
};

gboolean poll_pending(gpointer data) {
    auto* p = static_cast<Pending*>(data);
    if (current_screen == p->screen) {
        // The closure lives in p, so it runs before the delete. GLib does not dispatch a source
        // again while it is being dispatched, so a nested main loop in the action cannot run it
        // twice.
        p->action();
        delete p;
        return FALSE;
    }
    // Counts polls, not clock time: 5000 allows 500 polls, and a busy loop stretches the wait.
    p->remaining_ms -= 10;
    if (p->remaining_ms <= 0) {
        ADD_FAILURE() << "screen never became current";
        // Above level 1 a nested loop is running, such as a modal dialog's. Ending it lets the
        // blocked call return, so the test fails instead of hanging.
        if (gtk_main_level() > 1)
            gtk_main_quit();
        delete p;
        return FALSE;
    }
    return TRUE;
}

gboolean quit_loop(gpointer) {
    gtk_main_quit();
    return FALSE;
}

// A new event of `type` on a widget's own window, as the X server sends it
// (not sent by a client).
GdkEvent* event_on(GtkWidget* widget, GdkEventType type) {
    GdkEvent* ev = gdk_event_new(type);
    // gdk_event_free drops a reference to the window, so the event must hold one of its own.
    ev->any.window = GDK_WINDOW(g_object_ref(widget->window));
    ev->any.send_event = FALSE;
    return ev;
}

// Delivers an event through the toolkit's dispatch and frees it.
void deliver(GdkEvent* ev) {
    gtk_main_do_event(ev);
    gdk_event_free(ev);
}

} // namespace

Kiosk::Kiosk(SimBox& box) : box_(box) {
    // Installed before startup so that warnings from start-up are collected too.
    g_log_set_default_handler(log_handler, nullptr);
    static int argc = 1;
    static char arg0[] = "ombrix";
    static char* args[] = {arg0, nullptr};
    static char** argv = args;
    startup(&argc, &argv);
    pump();
}

Kiosk::~Kiosk() {
    std::string all = stdout_.finish();
    if (::testing::Test::HasFailure())
        std::fprintf(stderr, "--- program output ---\n%s--- end ---\n", all.c_str());
}

std::string Kiosk::output() const {
    return stdout_.text();
}

std::string Kiosk::new_output() {
    std::string all = output();
    // substr throws when its start lies past the end, hence the min. With the mark at 40 and 55
    // bytes captured, the last 15 are returned.
    std::string fresh = all.substr(std::min(read_mark_, all.size()));
    read_mark_ = all.size();
    return fresh;
}

GtkWidget* Kiosk::w(GtkWidget* screen, const char* name) const {
    GtkWidget* widget =
        screen ? static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(screen), name)) : nullptr;
    EXPECT_NE(widget, nullptr) << "no widget " << name;
    return widget;
}

bool Kiosk::sensitive(GtkWidget* screen, const char* name) const {
    GtkWidget* widget = w(screen, name);
    return widget && GTK_WIDGET_SENSITIVE(widget);
}

std::string Kiosk::text(GtkWidget* screen, const char* name) const {
    GtkWidget* widget = w(screen, name);
    if (!widget)
        return {};
    if (GTK_IS_LABEL(widget))
        return gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_ENTRY(widget))
        return gtk_entry_get_text(GTK_ENTRY(widget));
    ADD_FAILURE() << name << " holds no text";
    return {};
}

void Kiosk::set_text(GtkWidget* screen, const char* name, const char* text) const {
    if (GtkWidget* widget = w(screen, name))
        gtk_entry_set_text(GTK_ENTRY(widget), text);
}

void Kiosk::click(GtkWidget* screen, const char* name) {
    if (GtkWidget* widget = w(screen, name))
        gtk_button_clicked(GTK_BUTTON(widget));
    pump();
}

void Kiosk::key(GtkWidget* screen, guint keyval, GdkModifierType state) {
    EXPECT_TRUE(screen && screen->window) << "key sent to a screen that is not realized";
    if (!screen || !screen->window)
        return;
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* ev = event_on(screen, type);
        ev->key.time = GDK_CURRENT_TIME;
        ev->key.keyval = keyval;
        ev->key.state = state;
        // gdk_event_free frees this string, so it must be on the heap.
        ev->key.string = g_strdup("");
        GdkKeymapKey* keys = nullptr;
        gint n = 0;
        // GTK looks up accelerators and key bindings by hardware keycode and group, so the keyval
        // alone would not trigger them. The first keymap entry is used.
        if (gdk_keymap_get_entries_for_keyval(nullptr, keyval, &keys, &n) && n > 0) {
            ev->key.hardware_keycode = keys[0].keycode;
            ev->key.group = keys[0].group;
        }
        g_free(keys);
        deliver(ev);
    }
    pump();
}

void button_event(GtkWidget* widget, GdkEventType type, guint button, double x, double y) {
    GdkEvent* ev = event_on(widget, type);
    ev->button.time = GDK_CURRENT_TIME;
    ev->button.x = x;
    ev->button.y = y;
    ev->button.button = button;
    ev->button.device = gdk_device_get_core_pointer();
    deliver(ev);
}

void Kiosk::pump(int ms) {
    flush_events();
    if (ms > 0) {
        g_timeout_add(ms, quit_loop, nullptr);
        gtk_main();
        flush_events();
    }
}

void Kiosk::when_current(GtkWidget* screen, std::function<void()> action, int timeout_ms) {
    // The screen pointer is taken now, so the screen must already exist. The action can run only
    // once a main loop does.
    g_timeout_add(10, poll_pending, new Pending{screen, std::move(action), timeout_ms});
}

void Kiosk::answer_confirmation(bool ok) {
    when_current(window_check_message, [this, ok] {
        gtk_button_clicked(
            GTK_BUTTON(w(window_check_message, ok ? "button_check_ok" : "button_check_cancel")));
    });
}

void Kiosk::dismiss_info() {
    when_current(window_info_message, [this] {
        gtk_button_clicked(GTK_BUTTON(w(window_info_message, "button_dlg_ok")));
    });
}

const std::vector<std::string>& Kiosk::warnings() const {
    return logged_warnings;
}
