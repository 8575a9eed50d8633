#include "device/box_facts.h"

#include "device/box.h"
#include "device/command.h"

#include <sys/stat.h>

bool second_interface_present = false;
bool use_default_password = false;
bool onscreen_keyboard = false;

void box_facts_detect() {
    second_interface_present =
        command_status("cat " + box::cmd_path("/proc/net/dev") + " | grep eth1") == 0;
    use_default_password =
        command_status("test -f " + box::cmd_path("/etc/sysconfig/USE_DEFAULT_PASSWORD")) == 0;
    struct stat st {};
    onscreen_keyboard = stat(box::fs("/etc/sysconfig/ONSCREEN_KEYBOARD").c_str(), &st) == 0;
}
