#include "device/readonly_root.h"

#include "device/box.h"
#include "device/command.h"

void rootfs_unlock() {
    command_status(box::cmd_path("/etc/rc.d/init.d/readonly") + " stop 1>/dev/null 2>/dev/null");
}

void rootfs_lock() {
    command_status(box::cmd_path("/etc/rc.d/init.d/readonly") + " start 1>/dev/null 2>/dev/null");
}

void rootfs_remount_rw() {
    command_status(box::cmd_tool("mount") + " -o remount,rw " + box::cmd_path("/"));
}

void rootfs_remount_ro() {
    command_status(box::cmd_tool("mount") + " -o remount,ro " + box::cmd_path("/"));
}
