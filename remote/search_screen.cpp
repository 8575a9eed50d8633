// window_search: a computer found by its typed address, probed, added and
// connected.
#include "device/text.h"
#include "remote/remote.h"
#include "remote/remote_screens.h"
#include "remote/remote_tool.h"

#include "device/box_facts.h"
#include "device/device_info.h"
#include "device/i18n.h"
#include "device/network.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

namespace {

constexpr std::size_t SEARCH_TEXT_SIZE = 256;

GtkWidget* search(const char* name) {
    return widget_by_name(window_search, name);
}

void search_start();

} // namespace

GtkWidget* search_screen_build() {
    static const WidgetRow rows[] = {
        back_button_row(screen_back),
        {"entry_search", WidgetKind::Entry, nullptr, 244, 340, 312, 26},
        button_row("button_search_ok", 328, 388, 141, 58, search_start),
        background_row(),
        title_box_row(),
        title_picture_row(),
        home_button_row(screen_home),
        {"fixed_dlg_label", WidgetKind::Fixed, nullptr, 195, 294, 410, 19},
        {"label_search", WidgetKind::Label, "fixed_dlg_label", 0, 0, 410, 19,
         // TRANSLATORS: placeholder of the search prompt; the screen shows
         // "Please enter remote computer IP address" in its place.
         N_("Please enter remo computer IP address")},
        picture_row("pixmap_dialog", nullptr, 190, 224, 419, 249),
    };
    GtkWidget* w = screen_build({.name = "window_search",
                                 // TRANSLATORS: window title of the screen that finds a
                                 // remote computer by its address (not shown: the box
                                 // has no window manager).
                                 .title = N_("search window"),
                                 .navigation_keys = true,
                                 .top_name = "fixed_search",
                                 .rows = rows});
    activate_connect(w, "entry_search", search_start);
    return w;
}

void search_prepare() {
    // TRANSLATORS: prompt above the entry of the search screen; one line of
    // 410 px, in bold.
    label_set(window_search, "label_search", _("Please enter remote computer IP address"));
    // Sensitive first: an insensitive entry cannot take the focus.
    widget_set_sensitive(window_search, "entry_search", true);
    widget_set_sensitive(window_search, "button_search_ok", true);
    if (GtkWidget* entry = search("entry_search")) {
        gtk_entry_set_text(GTK_ENTRY(entry), "");
        gtk_window_set_focus(GTK_WINDOW(window_search), entry);
    }
}

namespace {

void search_start() {
    const std::string text = entry_text(window_search, "entry_search");
    widget_set_sensitive(window_search, "entry_search", false);
    widget_set_sensitive(window_search, "button_search_ok", false);
    label_set(window_search, "label_search",
              // TRANSLATORS: replaces the prompt while the typed address is
              // checked; one line of 410 px, in bold. %s is the address as typed.
              format_cut(SEARCH_TEXT_SIZE, _("Search %s..."), text.c_str()));
    flush_events();

    if (ip_text_check(text) != 0) {
        // TRANSLATORS: a typed address is not an IPv4 address (four numbers
        // from 0 to 255 between dots).
        show_error_message(_("Enter IP format error."));
        return;
    }
    if (!host_is_alive(text)) {
        show_error_message(
            // TRANSLATORS: no computer answered at the typed address, which %s
            // shows as typed.
            format_cut(SEARCH_TEXT_SIZE, _("IP address %s not found."), text.c_str()).c_str());
        return;
    }
    pending_host_set(text);
    // The typed address is both the computer's name and its address.
    remote_tool_run("-a", {text, text});
    if (use_default_password) {
        if (std::optional<std::string> password = default_remote_password())
            remote_tool_run("-p", {text, *password});
        remote_connect(pending_host);
        return;
    }
    label_set(window_password, "label_passwd", _("Please enter password"));
    screen_show(window_password);
}

} // namespace
