#include "netconfig/config_save.h"
#include "netconfig/netconfig.h"
#include "ui/handle.h"

#include "device/box_facts.h"
#include "device/device_info.h"
#include "device/i18n.h"
#include "device/network.h"
#include "device/wireless.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

#include <strings.h>

#include <string>

namespace {

void without_indicator(GtkWidget* toggle) {
    gtk_toggle_button_set_mode(GTK_TOGGLE_BUTTON(toggle), FALSE);
}

// Radio buttons after the first of their group start inactive; the layout
// makes each active in turn, so the last of a group ends active.
void radio_made_active(GtkWidget* radio) {
    without_indicator(radio);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(radio), TRUE);
}

void label_right(GtkWidget* label) {
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_RIGHT);
    gtk_misc_set_alignment(GTK_MISC(label), 1, 0.5);
}

void not_editable(GtkWidget* entry) {
    gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
}

void channel_items(GtkWidget* combo) {
    static const char* const channels[] = {
        // TRANSLATORS: the wireless channel numbers; the chosen one is saved
        // to the wireless settings as it is shown, so keep each unchanged.
        N_("1"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("2"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("3"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("4"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("5"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("6"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("7"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("8"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("9"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("10"),
        // TRANSLATORS: a wireless channel number; keep it unchanged.
        N_("11")};
    GListCells items;
    for (const char* c : channels)
        items.reset(g_list_append(items.release(), const_cast<char*>(_(c))));
    gtk_combo_set_popdown_strings(GTK_COMBO(combo), items.get());
}

constexpr WidgetRow rows_200[] = {
    back_button_row(screen_back),
    background_row(),
    home_button_row(screen_home),
    button_row("button_config_ok", 520, 448, 183, 76, config_save),
    {"checkbutton_use_dhcp", WidgetKind::CheckButton, nullptr, 139, 210, 204, 23, nullptr, 0,
     without_indicator},
    // TRANSLATORS: the initial text of an address entry, replaced by the
    // box's settings before the screen is shown; an entry's text is saved to
    // the settings files, so keep it unchanged.
    {"entry_ip", WidgetKind::Entry, nullptr, 212, 264, 176, 30, N_("169.254.1.1")},
    // TRANSLATORS: the initial text of an address entry; keep it unchanged.
    {"entry_mask", WidgetKind::Entry, nullptr, 212, 304, 176, 30, N_("255.255.255.0")},
    // Replaced by the loaded gateway whenever the screen is prepared.
    // TRANSLATORS: the initial text of an address entry; keep it unchanged.
    {"entry_gateway", WidgetKind::Entry, nullptr, 212, 344, 176, 30, N_("8.8.8.8")},
    {"entry_dns", WidgetKind::Entry, nullptr, 212, 386, 176, 30, N_("169.254.1.1")},
    // TRANSLATORS: the initial wireless network name, replaced by the box's
    // settings before the screen is shown; the entry's text is saved to the
    // wireless settings, so keep it unchanged.
    {"entry_essid", WidgetKind::Entry, nullptr, 524, 266, 176, 30, N_("Ombrix")},
    {"radiobutton_wep_on", WidgetKind::RadioButton, nullptr, 524, 352, 60, 20, nullptr, 0,
     radio_made_active},
    {"radiobutton_dhcp_on", WidgetKind::RadioButton, nullptr, 106, 458, 60, 20, nullptr, 0,
     radio_made_active},
    {"radiobutton_wep_off", WidgetKind::RadioButton, nullptr, 608, 352, 60, 20,
     "radiobutton_wep_on", 0, radio_made_active},
    {"radiobutton_dhcp_off", WidgetKind::RadioButton, nullptr, 192, 458, 60, 20,
     "radiobutton_dhcp_on", 0, radio_made_active},
    {"fixed_bg_label", WidgetKind::Fixed, nullptr, 376, 568, 400, 16},
    {"label_version", WidgetKind::Label, "fixed_bg_label", 0, 0, 400, 16, N_("label1"), 0,
     label_right},
    title_box_row("fixed6"),
    title_picture_row("fixed6"),
    {"combo2", WidgetKind::Combo, nullptr, 524, 304, 176, 30, nullptr, 0, channel_items},
    {"entry_channel", WidgetKind::ComboEntry, "combo2", 0, 0, 0, 0, N_("1"), 0, not_editable},
};

constexpr WidgetRow rows_100[] = {
    back_button_row(screen_back),
    home_button_row(screen_home),
    button_row("button_config_ok", 104, 448, 183, 76, config_save),
    {"checkbutton_use_dhcp", WidgetKind::CheckButton, nullptr, 342, 209, 204, 23, nullptr, 0,
     without_indicator},
    {"entry_hostname", WidgetKind::Entry, nullptr, 112, 292, 176, 50, nullptr, 0, not_editable},
    {"entry_ip", WidgetKind::Entry, nullptr, 476, 304, 174, 28},
    {"entry_mask", WidgetKind::Entry, nullptr, 476, 346, 174, 28},
    {"entry_gateway", WidgetKind::Entry, nullptr, 476, 387, 174, 28},
    {"entry_dns", WidgetKind::Entry, nullptr, 476, 424, 174, 28},
    background_row(),
    {"fixed_bg_label", WidgetKind::Fixed, nullptr, 480, 568, 300, 16},
    {"label_version", WidgetKind::Label, "fixed_bg_label", 0, 0, 300, 16, N_("label1"), 0,
     label_right},
    title_box_row("fixed5"),
    title_picture_row("fixed5"),
};

constexpr const char* static_entries[] = {"entry_ip", "entry_mask", "entry_gateway", "entry_dns"};

void config_ok_update();
void config_static_entries_enable(bool enable);
void config_use_dhcp_toggled(GtkToggleButton* check, gpointer);
void config_field_changed(GtkWidget*, gpointer);

void changed_connect(GtkWidget* window, const char* name, const char* signal) {
    if (GtkWidget* w = widget_by_name(window, name))
        g_signal_connect(w, signal, G_CALLBACK(config_field_changed), nullptr);
}

// The ESSID as the box holds it, when the screen last loaded it.
std::string loaded_essid;

void entry_set(const char* name, const std::string& text) {
    if (GtkWidget* e = widget_by_name(config_screen, name))
        gtk_entry_set_text(GTK_ENTRY(e), text.c_str());
}

void toggle_set(const char* name, bool active) {
    if (GtkWidget* t = widget_by_name(config_screen, name))
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(t), active);
}

// Of a pair of radio buttons: the off one when the word is "off" in any
// letter case, else the on one.
void on_off_set(const std::string& word, const char* on, const char* off) {
    toggle_set(strcasecmp(word.c_str(), "off") == 0 ? off : on, true);
}

} // namespace

GtkWidget* config_screen_build() {
    const bool second_interface = second_interface_present;
    GtkWidget* w;
    if (second_interface) {
        w = screen_build({.name = "window_config_200",
                          // TRANSLATORS: window title of the network configuration
                          // (not shown: the box has no window manager).
                          .title = N_("config"),
                          .modal = true,
                          .navigation_keys = true,
                          .top_name = "fixed_config",
                          .rows = rows_200});
    } else {
        w = screen_build({.name = "window_config_100",
                          // TRANSLATORS: window title of the network configuration
                          // of a box without wireless (not shown: the box has no
                          // window manager).
                          .title = N_("config_100"),
                          .navigation_keys = true,
                          .top_name = "fixed_config",
                          .rows = rows_100});
    }
    if (GtkWidget* check = widget_by_name(w, "checkbutton_use_dhcp"))
        g_signal_connect(check, "toggled", G_CALLBACK(config_use_dhcp_toggled), nullptr);
    for (const char* name : static_entries)
        changed_connect(w, name, "changed");
    if (second_interface) {
        changed_connect(w, "entry_essid", "changed");
        changed_connect(w, "radiobutton_wep_on", "toggled");
        changed_connect(w, "radiobutton_dhcp_on", "toggled");
        changed_connect(w, "entry_channel", "changed");
    }
    return w;
}

void config_screen_prepare() {
    // Back from a refused save or an input error: keep what was typed.
    if (previous_screen == window_check_message || previous_screen == window_error_message)
        return;

    NetworkSettings s;
    network_settings_load_current(s);
    toggle_set("checkbutton_use_dhcp", s.use_dhcp == 1);
    config_static_entries_enable(s.use_dhcp == 0);
    if (!second_interface_present)
        entry_set("entry_hostname", display_text(s.host_name.c_str())); // shown, never saved
    entry_set("entry_ip", ip_format(s.address));
    entry_set("entry_mask", ip_format(s.mask));
    entry_set("entry_gateway", ip_format(s.gateway));
    entry_set("entry_dns", ip_format(s.name_server));

    if (second_interface_present) {
        WirelessSettings wlan = wireless_settings_read();
        loaded_essid = wlan.essid.empty() ? "NA" : wlan.essid;
        entry_set("entry_essid", display_text(loaded_essid.c_str()));
        entry_set("entry_channel", wlan.channel.empty() ? "1" : wlan.channel);
        on_off_set(wlan.wep.empty() ? "Off" : wlan.wep, "radiobutton_wep_on",
                   "radiobutton_wep_off");
        std::string dhcpd = dhcp_server_setting_get();
        on_off_set(dhcpd.empty() ? "Off" : dhcpd, "radiobutton_dhcp_on", "radiobutton_dhcp_off");
    }

    // Last of the changes above, which all ran config_ok_update: the screen
    // opens with nothing to save until the user changes something.
    widget_set_sensitive(config_screen, "button_config_ok", false);

    label_set(config_screen, "label_version", version_text_get());
}

namespace {

void config_ok_update() {
    bool filled = true;
    for (const char* name : static_entries)
        filled = filled && !entry_text(config_screen, name).empty();
    if (second_interface_present)
        filled = filled && !entry_text(config_screen, "entry_essid").empty();
    widget_set_sensitive(config_screen, "button_config_ok", filled);
}

void config_static_entries_enable(bool enable) {
    for (const char* name : static_entries)
        widget_set_sensitive(config_screen, name, enable);
}

void config_use_dhcp_toggled(GtkToggleButton* check, gpointer) {
    if (gtk_toggle_button_get_active(check)) {
        config_static_entries_enable(false);
        widget_set_sensitive(config_screen, "button_config_ok", true);
    } else {
        config_static_entries_enable(true);
        config_ok_update();
    }
}

void config_field_changed(GtkWidget*, gpointer) {
    config_ok_update();
}

} // namespace

std::string config_essid_entered() {
    std::string typed = entry_text(config_screen, "entry_essid");
    return typed == display_text(loaded_essid.c_str()) ? loaded_essid : typed;
}
