// window_search: a computer found by its typed address, probed, added and
// connected.
#include "remote/remote.h"

#include "app/dialogs.h"
#include "app/navigation.h"
#include "app/recipe.h"
#include "app/startup.h"
#include "device/device_info.h"
#include "device/i18n.h"
#include "device/network.h"
#include "device/trace.h"

namespace {

constexpr std::size_t SEARCH_TEXT_SIZE = 256;

GtkWidget* search(const char* name) {
    return widget_by_name(window_search, name);
}

void set_label(GtkWidget* screen, const char* name, const char* text) {
    if (GtkWidget* label = widget_by_name(screen, name))
        gtk_label_set_text(GTK_LABEL(label), text);
}

} // namespace

GtkWidget* search_screen_build() {
    static const WidgetRow rows[] = {
        {"button_back", WidgetKind::Button, nullptr, 136, 130, 37, 37},
        {"entry_search", WidgetKind::Entry, nullptr, 244, 340, 312, 26},
        {"button_search_ok", WidgetKind::Button, nullptr, 328, 388, 141, 58},
        {"pixmap_bg", WidgetKind::Picture, nullptr, 0, 0, 0, 0},
        {"fixed_title", WidgetKind::Fixed, nullptr, 400, 74, 320, 70},
        {"pixmap_title", WidgetKind::Picture, "fixed_title", 0, 0, 320, 70},
        {"button_home", WidgetKind::Button, nullptr, 192, 100, 72, 72},
        {"fixed_dlg_label", WidgetKind::Fixed, nullptr, 195, 294, 410, 19},
        {"label_search", WidgetKind::Label, "fixed_dlg_label", 0, 0, 410, 19,
         N_("Please enter remo computer IP address")},
        {"pixmap_dialog", WidgetKind::Picture, nullptr, 190, 224, 419, 249},
    };
    GtkWidget* w = screen_build({.name = "window_search",
                                 .title = N_("search window"),
                                 .top_name = "fixed_search",
                                 .rows = rows});
    g_signal_connect(w, "key_press_event", G_CALLBACK(screen_key_press), nullptr);
    clicked_connect(w, "button_back", screen_back);
    if (GtkWidget* entry = widget_by_name(w, "entry_search"))
        g_signal_connect_swapped(entry, "activate", G_CALLBACK(search_start), nullptr);
    clicked_connect(w, "button_search_ok", search_start);
    clicked_connect(w, "button_home", screen_home);
    screen_build_finish(w);
    return w;
}

void search_prepare() {
    set_label(window_search, "label_search", _("Please enter remote computer IP address"));
    // Sensitive first: an insensitive entry cannot take the focus.
    widget_set_sensitive(window_search, "entry_search", true);
    widget_set_sensitive(window_search, "button_search_ok", true);
    if (GtkWidget* entry = search("entry_search")) {
        gtk_entry_set_text(GTK_ENTRY(entry), "");
        gtk_window_set_focus(GTK_WINDOW(window_search), entry);
    }
}

void search_start() {
    GtkWidget* entry = search("entry_search");
    const std::string text = entry ? gtk_entry_get_text(GTK_ENTRY(entry)) : "";
    widget_set_sensitive(window_search, "entry_search", false);
    widget_set_sensitive(window_search, "button_search_ok", false);
    set_label(window_search, "label_search",
              format_cut(SEARCH_TEXT_SIZE, _("Search %s..."), text.c_str()).c_str());
    flush_events();

    if (ip_text_check(text) != 0) {
        show_error_message(_("Enter IP format error."));
        return;
    }
    if (!host_is_alive(text)) {
        show_error_message(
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
    set_label(window_password, "label_passwd", _("Please enter password"));
    screen_show(window_password);
}
