// On a simulated box the host's own system tools are never run, even when
// the box lacks them and the search path offers them.
#include "device/device_info.h"
#include "device/network.h"
#include "device/readonly_root.h"
#include "device/text.h"
#include "device/wireless.h"
#include "tests/support/sim_box.h"
#include "tests/unit/device_test_util.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(Isolation, HostToolsAreNeverRun) {
    SimBox box;
    // Stand-ins for the host's tools, first in the search path: each leaves
    // a marker when run.
    std::string host_bin = box.path("/host-bin");
    std::string marker = box.path("/host-ran");
    for (const char* tool : {"reboot", "mount", "ifconfig", "route", "setconf", "hex", "df",
                             "c_str", "ping", "hostname", "readonly"})
        box.tool(std::string("/host-bin/") + tool,
                 "#!/bin/sh\necho \"$0 $*\" >>" + shell_quote(marker) + "\n");
    setenv("PATH", (host_bin + ":" + std::getenv("PATH")).c_str(), 1);
    for (const char* tool : {"/sbin/reboot", "/bin/mount", "/sbin/ifconfig", "/sbin/route",
                             "/usr/bin/setconf", "/usr/bin/hex", "/bin/df", "/usr/bin/c_str",
                             "/bin/ping", "/bin/hostname", "/etc/rc.d/init.d/readonly"})
        box.remove(tool);

    system_reboot();
    rootfs_unlock();
    rootfs_lock();
    rootfs_remount_rw();
    rootfs_remount_ro();
    std::string a, m, out;
    interface_address_get("eth0", a, m);
    default_gateway_get(a);
    essid_write("Room");
    channel_write("6");
    wep_state_write("on");
    hex_name_decode("41", out);
    memory_status_get();
    host_name_get();
    host_is_alive("192.168.100.1");
    NetworkSettings s;
    network_settings_load_current(s);
    network_settings_save(s);
    dhcp_server_setting_set("on");

    EXPECT_FALSE(box.exists("/host-ran")) << box.read("/host-ran");
    EXPECT_TRUE(box.call_lines().empty());
    EXPECT_TRUE(no_children_left());
}
