#include "app/main_screen.h"

#include "app/navigation.h"
#include "app/recipe.h"
#include "app/startup.h"
#include "device/device_info.h"
#include "device/i18n.h"
#include "device/network.h"
#include "device/trace.h"
#include "device/wireless.h"
#include "remote/remote.h"

namespace {
// A status line holds its pieces (each at most 255 characters) and the
// format's own text.
constexpr std::size_t LINE_SIZE = 1024;

void set_label(const char* name, const std::string& text) {
    if (GtkWidget* label = widget_by_name(window_main, name))
        gtk_label_set_text(GTK_LABEL(label), text.c_str());
}
} // namespace

GtkWidget* main_screen_build() {
    static const WidgetRow rows[] = {
        {"button_remo", WidgetKind::Button, nullptr, 120, 330, 178, 178},
        {"button_view", WidgetKind::Button, nullptr, 320, 330, 178, 178},
        {"button_config", WidgetKind::Button, nullptr, 520, 330, 178, 178},
        {"button_back", WidgetKind::Button, nullptr, 136, 130, 37, 37},
        {"button_home", WidgetKind::Button, nullptr, 192, 100, 72, 72},
        {"fixed_title", WidgetKind::Fixed, nullptr, 400, 74, 320, 70},
        {"pixmap_title", WidgetKind::Picture, "fixed_title", 0, 0, 320, 70},
        {"fixed_bg_info", WidgetKind::Fixed, nullptr, 120, 200, 576, 112},
        {"label_info", WidgetKind::Label, "fixed_bg_info", 16, 8, 544, 24,
         N_("Host Name: Ombrix     IP Address: 192.168.100.1"), 0, label_left},
        {"label_memory", WidgetKind::Label, "fixed_bg_info", 16, 40, 544, 24,
         N_("Memory Status: Available 25000K, Use 0%"), 0, label_left},
        {"label_wlan", WidgetKind::Label, "fixed_bg_info", 16, 72, 544, 24, nullptr, 0, label_left},
        {"pixmap_bg", WidgetKind::Picture, nullptr, 0, 0, 0, 0},
    };
    GtkWidget* w = screen_build({.name = "window_main", .title = N_("Main"), .top_name = "fixed_main", .rows = rows});
    g_signal_connect(w, "key_press_event", G_CALLBACK(screen_key_press), nullptr);
    clicked_connect(w, "button_remo", show_remo_clicked);
    clicked_connect(w, "button_view", show_view_clicked);
    clicked_connect(w, "button_config", admin_gate);
    clicked_connect(w, "button_back", screen_back);
    clicked_connect(w, "button_home", screen_home);
    screen_build_finish(w);
    return w;
}

void status_refresh() {
    std::string host = host_name_get();
    std::string address, mask;
    interface_address_get("eth0", address, mask);
    set_label("label_info", format_cut(LINE_SIZE, _("Host Name: %s      IP: %s"), host.c_str(), address.c_str()));

    if (second_interface_present) {
        // On a box with the wireless side the bridge's address is the box's.
        interface_address_get("br0", address, mask);
        set_label("label_info", format_cut(LINE_SIZE, _("Host Name: %s      IP: %s"), host.c_str(), address.c_str()));
        WirelessSettings wlan = wireless_settings_read();
        const char* note = dhcp_server_running() ? "Private DHCP Service" : "";
        set_label("label_wlan", format_cut(LINE_SIZE, _("ESSID: %s      WEP: %s      %s"),
                                           wlan.essid.c_str(), wlan.wep.c_str(), note));
    }
    set_label("label_memory", format_cut(LINE_SIZE, _("Memory Status: %s"), memory_status_get().c_str()));
}

gboolean status_timer_tick(gpointer) {
    if (current_screen == window_main)
        status_refresh();
    return TRUE;
}
