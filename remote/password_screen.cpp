// window_password: the administrator gate in front of the configuration, and
// the password of a computer that asks for one. Which use is meant follows
// from the screen it was opened from.
#include "remote/remote.h"

#include "app/dialogs.h"
#include "app/navigation.h"
#include "app/recipe.h"
#include "device/device_info.h"
#include "device/i18n.h"

namespace {

GtkWidget* password(const char* name) {
    return widget_by_name(window_password, name);
}

// What was typed; it goes to its check or to the tool, nowhere else.
std::string typed_password() {
    GtkWidget* entry = password("entry_password");
    return entry ? gtk_entry_get_text(GTK_ENTRY(entry)) : "";
}

void hidden_text(GtkWidget* entry) {
    gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
}

} // namespace

GtkWidget* password_screen_build() {
    static const WidgetRow rows[] = {
        {"button_back", WidgetKind::Button, nullptr, 136, 130, 37, 37},
        {"entry_password", WidgetKind::Entry, nullptr, 270, 342, 274, 28, nullptr, 0, hidden_text},
        {"button_password_ok", WidgetKind::Button, nullptr, 328, 388, 141, 58},
        {"pixmap_bg", WidgetKind::Picture, nullptr, 0, 0, 0, 0},
        {"fixed_title", WidgetKind::Fixed, nullptr, 400, 74, 320, 70},
        {"pixmap_title", WidgetKind::Picture, "fixed_title", 0, 0, 320, 70},
        {"button_home", WidgetKind::Button, nullptr, 192, 100, 72, 72},
        {"fixed_dlg_label", WidgetKind::Fixed, nullptr, 195, 296, 410, 19},
        {"label_passwd", WidgetKind::Label, "fixed_dlg_label", 0, 0, 410, 19,
         N_("Please enter password")},
        {"pixmap_dialog", WidgetKind::Picture, nullptr, 189, 224, 419, 249},
    };
    GtkWidget* w = screen_build({.name = "window_password",
                                 .title = N_("password"),
                                 .top_name = "fixed_password",
                                 .rows = rows});
    g_signal_connect(w, "key_press_event", G_CALLBACK(screen_key_press), nullptr);
    clicked_connect(w, "button_back", screen_back);
    if (GtkWidget* entry = widget_by_name(w, "entry_password"))
        g_signal_connect_swapped(entry, "activate", G_CALLBACK(password_submit), nullptr);
    clicked_connect(w, "button_password_ok", password_submit);
    clicked_connect(w, "button_home", screen_home);
    screen_build_finish(w);
    return w;
}

void admin_gate() {
    if (GtkWidget* label = password("label_passwd"))
        gtk_label_set_text(GTK_LABEL(label), _("Please enter administrator password"));
    screen_show(window_password);
}

void password_prepare() {
    if (GtkWidget* entry = password("entry_password")) {
        gtk_widget_set_sensitive(entry, TRUE);
        gtk_entry_set_text(GTK_ENTRY(entry), "");
        gtk_window_set_focus(GTK_WINDOW(window_password), entry);
    }
    widget_set_sensitive(window_password, "button_password_ok", true);
}

void password_submit() {
    if (previous_screen == window_main)
        admin_password_submit();
    else
        connect_password_submit();
}

void admin_password_submit() {
    if (admin_password_check(typed_password())) {
        screen_show(config_screen);
        return;
    }
    show_error_message(_("Password error."));
    // OK and Back on the error dialog lead to the main screen.
    previous_screen = window_main;
}

void connect_password_submit() {
    const std::string typed = typed_password();
    widget_set_sensitive(window_password, "button_password_ok", false);
    flush_events();
    const std::string host = pending_host;
    remote_tool_run("-p", {host, typed});
    remote_connect(host);
}
