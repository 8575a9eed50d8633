#include "device/wireless.h"

#include "device/box.h"
#include "device/command.h"
#include "device/trace.h"

#include <strings.h>

namespace {

const char* const WLAN_FILE = "/etc/sysconfig/wlan";
const char* const WEP_FILE = "/etc/sysconfig/wlan.wep";

// True when the tool took the value (exit code 0).
bool setconf(const char* file, const char* key, const std::string& quoted_value) {
    rootfs_unlock();
    int status = command_status(box::cmd_tool("setconf") + " " + box::cmd_path(file) + " " + key +
                                " " + quoted_value);
    rootfs_lock();
    return status == 0;
}

} // namespace

WirelessSettings wireless_settings_read() {
    WirelessSettings w;
    settings_load(WLAN_FILE);
    w.mode = settings_get("MODE", 64);
    // At most 63 bytes, cut where a character ends.
    w.essid = utf8_cut(settings_get("ESSID", 1024), 64);
    w.channel = settings_get("CHANNEL", 64);
    // This loads the WEP file, so the keys of WLAN_FILE have to be fetched before it.
    w.wep = wep_state_read();
    return w;
}

std::string wep_state_read() {
    settings_load(WEP_FILE);
    // Only the exact text "true" counts as on.
    return settings_get("dot11PrivacyInvoked", 64) == "true" ? "On" : "Off";
}

bool wep_state_write(const std::string& on_or_off) {
    return setconf(WEP_FILE, "dot11PrivacyInvoked",
                   strcasecmp(on_or_off.c_str(), "on") == 0 ? "true" : "false");
}

bool essid_write(const std::string& essid) {
    std::string encoded = c_str_encode(essid, 1024);
    // Without the string tool there is no encoding to store; an empty result
    // would wipe the ESSID.
    if (encoded.empty() && !essid.empty())
        return false;
    return setconf(WLAN_FILE, "ESSID", shell_quote(encoded));
}

bool channel_write(const std::string& channel) {
    return setconf(WLAN_FILE, "CHANNEL", shell_quote(channel));
}
