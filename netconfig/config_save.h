// The save of the configuration screen.
#pragma once

// Clicked handler of button_config_ok: validate, confirm, write, reboot.
void config_save();
