// The wireless side of a box with a second interface: ESSID, channel and
// WEP switch, read from the settings files and changed through setconf.
#pragma once

#include <string>

struct WirelessSettings {
    std::string mode;    // at most 63 characters
    std::string essid;   // at most 63
    std::string channel; // at most 63
    std::string wep;     // "On" or "Off"
};

WirelessSettings wireless_settings_read();
std::string wep_state_read();
// The writes go through setconf; true when the tool took the value.
bool wep_state_write(const std::string& on_or_off);
bool essid_write(const std::string& essid);
bool channel_write(const std::string& channel);
