#include "netconfig/config_save.h"

#include "device/box_facts.h"
#include "device/device_info.h"
#include "device/i18n.h"
#include "device/network.h"
#include "device/wireless.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

#include <string>

namespace {

bool toggle_active(const char* name) {
    GtkWidget* t = widget_by_name(config_screen, name);
    return t && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(t));
}

} // namespace

void config_save() {
    // TRANSLATORS: question of the confirmation dialog before the network
    // settings are saved; saving restarts the box.
    const char* question = _("Are you sure to save change?");

    NetworkSettings stored;
    network_settings_load_stored(stored);

    NetworkSettings fresh;
    fresh.use_dhcp = toggle_active("checkbutton_use_dhcp") ? 1 : 0;
    if (fresh.use_dhcp) {
        // The entries are ignored: the box keeps the addresses it has stored.
        fresh.address = stored.address;
        fresh.mask = stored.mask;
        fresh.gateway = stored.gateway;
        fresh.name_server = stored.name_server;
    } else {
        const struct {
            const char* entry;
            PackedAddress* field;
        } fields[] = {{"entry_ip", &fresh.address},
                      {"entry_mask", &fresh.mask},
                      {"entry_gateway", &fresh.gateway},
                      {"entry_dns", &fresh.name_server}};
        for (const auto& f : fields) {
            std::string text = entry_text(config_screen, f.entry);
            if (ip_text_check(text) != 0) {
                show_error_message(_("Enter IP format error."));
                return;
            }
            *f.field = ip_text_parse(text);
        }
    }

    std::string essid, channel;
    const char* wep = "off";
    const char* dhcp_server = "off";
    if (second_interface_present) {
        essid = config_essid_entered();
        channel = entry_text(config_screen, "entry_channel");
        wep = toggle_active("radiobutton_wep_on") ? "on" : "off";
        dhcp_server = toggle_active("radiobutton_dhcp_on") ? "on" : "off";
    }

    ask_confirmation(question);
    confirmation_buttons_disable();
    if (confirm_answer == 0) {
        // The configuration screen again, with the edits in place.
        screen_show(previous_screen);
        return;
    }
    confirmation_show_in_process();

    // The writes in their order; the first that fails ends the save, so
    // nothing after it is written and the box does not restart.
    bool saved = network_settings_save(fresh);
    if (saved && second_interface_present)
        saved = essid_write(essid) && channel_write(channel) && wep_state_write(wep) &&
                dhcp_server_setting_set(dhcp_server);
    if (!saved) {
        // TRANSLATORS: error dialog after a save of the network settings
        // failed (a settings file could not be written); the box keeps
        // running and is not restarted.
        show_error_message(_("The settings were not saved."));
        // OK and Back lead to the configuration screen with the entries as
        // typed, not to the confirmation behind the error.
        previous_screen = config_screen;
        return;
    }

    // TRANSLATORS: shown after the network settings are saved, as the box
    // restarts.
    show_info_message(_("System reboot now."));
    system_reboot();
}
