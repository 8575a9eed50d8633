// window_password: the administrator gate in front of the configuration, and
// the password of a computer that asks for one. Which use is meant follows
// from the screen it was opened from.
#include "remote/remote.h"
#include "remote/remote_screens.h"
#include "remote/remote_tool.h"

#include "device/device_info.h"
#include "device/i18n.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

namespace {

GtkWidget* password(const char* name) {
    return widget_by_name(window_password, name);
}

// What was typed; it goes to its check or to the tool, nowhere else.
std::string typed_password() {
    return entry_text(window_password, "entry_password");
}

void hidden_text(GtkWidget* entry) {
    gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
}

void password_submit();

} // namespace

GtkWidget* password_screen_build() {
    static const WidgetRow rows[] = {
        back_button_row(screen_back),
        {"entry_password", WidgetKind::Entry, nullptr, 270, 342, 274, 28, nullptr, 0, hidden_text},
        button_row("button_password_ok", 328, 388, 141, 58, password_submit),
        background_row(),
        title_box_row(),
        title_picture_row(),
        home_button_row(screen_home),
        {"fixed_dlg_label", WidgetKind::Fixed, nullptr, 195, 296, 410, 19},
        {"label_passwd", WidgetKind::Label, "fixed_dlg_label", 0, 0, 410, 19,
         // TRANSLATORS: prompt above the password entry when a remote
         // computer asks for its password; one line of 410 px, in bold.
         N_("Please enter password")},
        picture_row("pixmap_dialog", nullptr, 189, 224, 419, 249),
    };
    GtkWidget* w = screen_build({.name = "window_password",
                                 // TRANSLATORS: window title of the password screen
                                 // (not shown: the box has no window manager).
                                 .title = N_("password"),
                                 .navigation_keys = true,
                                 .top_name = "fixed_password",
                                 .rows = rows});
    activate_connect(w, "entry_password", password_submit);
    return w;
}

void admin_gate() {
    // TRANSLATORS: prompt above the password entry in front of the network
    // configuration; one line of 410 px, in bold.
    label_set(window_password, "label_passwd", _("Please enter administrator password"));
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

namespace {

void admin_password_submit() {
    if (admin_password_check(typed_password())) {
        screen_show(config_screen);
        return;
    }
    show_error_message(_("Password error."));
    // OK and Back on the error dialog lead to the main screen.
    screen_previous_set(window_main);
}

void connect_password_submit() {
    const std::string typed = typed_password();
    widget_set_sensitive(window_password, "button_password_ok", false);
    flush_events();
    const std::string host = pending_host;
    remote_tool_run("-p", {host, typed});
    remote_connect(host, true);
}

void password_submit() {
    if (previous_screen == window_main)
        admin_password_submit();
    else
        connect_password_submit();
}

} // namespace
