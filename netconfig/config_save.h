// The save of the configuration screen.
#pragma once

#include <string>

// Clicked handler of button_config_ok: validate, confirm, write, reboot.
// A write that fails ends the save there with an error and no reboot.
void config_save();

// The ESSID to save: what entry_essid holds; while it still shows the ESSID
// the screen loaded, the box's own bytes (a text that is not UTF-8 is shown
// with its bad bytes replaced, and must not be written back so).
std::string config_essid_entered();
