// The brackets that make the box's read-only root writable around a write:
// unlock/lock through the box's readonly service, or a remount of "/".
#pragma once

void rootfs_unlock();
void rootfs_lock();
void rootfs_remount_rw();
void rootfs_remount_ro();
