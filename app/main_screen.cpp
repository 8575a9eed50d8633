#include "app/main_screen.h"

#include "device/box_facts.h"
#include "device/device_info.h"
#include "device/i18n.h"
#include "device/network.h"
#include "device/trace.h"
#include "device/wireless.h"
#include "remote/remote.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

#include <functional>

namespace {
// A status line holds its pieces (each at most 255 characters) and the
// format's own text.
constexpr std::size_t LINE_SIZE = 1024;

void set_status(const char* name, const std::string& text) {
    label_set(window_main, name, text);
}

// Whether the text, in the label's font, takes no more than the label's width.
bool fits_label(GtkWidget* label, const std::string& text) {
    gint room = 0, xpad = 0;
    gtk_widget_get_size_request(label, &room, nullptr);
    gtk_misc_get_padding(GTK_MISC(label), &xpad, nullptr);
    gtk_widget_ensure_style(label);
    PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    g_object_unref(layout);
    return room <= 0 || width <= room - 2 * xpad;
}

// Sets a status line composed around one piece of unbounded length (a host
// name, an ESSID). When the whole line is wider than its label, the piece
// alone is shortened, to as many of its first characters as let the line
// fit (less trailing blanks), followed by an ellipsis, so that the rest of
// the line (the address, the WEP state, the DHCP note) stays whole.
void set_status_shortened(const char* name, const std::string& piece,
                          const std::function<std::string(const char*)>& compose) {
    GtkWidget* label = widget_by_name(window_main, name);
    const std::string whole = display_text(piece.c_str());
    std::string line = compose(whole.c_str());
    const glong length = g_utf8_strlen(whole.c_str(), -1);
    if (label && length > 0 && !fits_label(label, display_text(line.c_str()))) {
        auto shortened = [&](glong keep) {
            const char* end = g_utf8_offset_to_pointer(whole.c_str(), keep);
            while (end > whole.c_str() && end[-1] == ' ') // no blank before the ellipsis
                --end;
            return compose((std::string(whole.c_str(), end) + "\u2026").c_str());
        };
        glong low = 0, high = length - 1; // the most characters known to fit, and the most to try
        while (low < high) {
            const glong mid = (low + high + 1) / 2;
            if (fits_label(label, display_text(shortened(mid).c_str())))
                low = mid;
            else
                high = mid - 1;
        }
        line = shortened(low);
    }
    set_status(name, line);
}

void show_remo_clicked() {
    screen_show(window_remo);
}
void show_view_clicked() {
    screen_show(window_view_local);
}
} // namespace

GtkWidget* main_screen_build() {
    static const WidgetRow rows[] = {
        button_row("button_remo", 120, 330, 178, 178, show_remo_clicked),
        button_row("button_view", 320, 330, 178, 178, show_view_clicked),
        button_row("button_config", 520, 330, 178, 178, admin_gate),
        back_button_row(screen_back),
        home_button_row(screen_home),
        title_box_row(),
        title_picture_row(),
        {"fixed_bg_info", WidgetKind::Fixed, nullptr, 120, 200, 576, 112},
        {"label_info", WidgetKind::Label, "fixed_bg_info", 16, 8, 544, 24,
         // TRANSLATORS: placeholder of a status line of the main screen; the
         // status lines replace it before the screen is first shown.
         N_("Host Name: Ombrix     IP Address: 192.168.100.1"), 0, label_left},
        {"label_memory", WidgetKind::Label, "fixed_bg_info", 16, 40, 544, 24,
         // TRANSLATORS: placeholder of a status line of the main screen; the
         // status lines replace it before the screen is first shown.
         N_("Memory Status: Available 25000K, Use 0%"), 0, label_left},
        {"label_wlan", WidgetKind::Label, "fixed_bg_info", 16, 72, 544, 24, nullptr, 0, label_left},
        background_row(),
    };
    return screen_build({.name = "window_main",
                         // TRANSLATORS: window title of the main screen. The box has
                         // no window manager, so titles are not shown; tools find
                         // the screens by them.
                         .title = N_("Main"),
                         .navigation_keys = true,
                         .top_name = "fixed_main",
                         .rows = rows});
}

void status_refresh() {
    std::string host = host_name_get();
    std::string address, mask;
    interface_address_get("eth0", address, mask);
    auto host_line = [&address](const char* host_name) {
        // TRANSLATORS: status line of the main screen, one line of 544 px: the
        // box's host name, then its IP address. Keep both %s in this order.
        return format_cut(LINE_SIZE, _("Host Name: %s      IP: %s"), host_name, address.c_str());
    };
    set_status_shortened("label_info", host, host_line);

    if (second_interface_present) {
        // On a box with the wireless side the bridge's address is the box's.
        interface_address_get("br0", address, mask);
        set_status_shortened("label_info", host, host_line);
        WirelessSettings wlan = wireless_settings_read();
        const char* note = dhcp_server_running() ? "Private DHCP Service" : "";
        set_status_shortened("label_wlan", wlan.essid, [&wlan, note](const char* essid) {
            // TRANSLATORS: status line of the main screen, one line of 544 px: the
            // wireless network name, the WEP state ("On" or "Off") and the note
            // "Private DHCP Service" or nothing; both stay in English. Keep the
            // three %s in this order.
            return format_cut(LINE_SIZE, _("ESSID: %s      WEP: %s      %s"), essid,
                              wlan.wep.c_str(), note);
        });
    }
    set_status("label_memory",
               // TRANSLATORS: status line of the main screen, one line of 544 px; %s
               // is the free space of the slide store ("Available %sK, Use %s").
               format_cut(LINE_SIZE, _("Memory Status: %s"), memory_status_get().c_str()));
}

namespace {
constexpr guint STATUS_INTERVAL_MS = 10000;
}

void status_timer_start() {
    g_timeout_add(STATUS_INTERVAL_MS, status_timer_tick, nullptr);
}

gboolean status_timer_tick(gpointer) {
    if (current_screen == window_main)
        status_refresh();
    // A repeating timeout counts its interval from the start of the tick: a
    // refresh that took longer than the interval would be due again at once.
    // Armed anew once the work is done, the next tick waits the full interval.
    status_timer_start();
    return FALSE;
}
