/*
 * Switches the C library's allocator between two pairs of thresholds through mallopt; setting a
 * threshold also ends glibc's own adjustment of it, so a choice holds until the next call.
 */
#include "device/memory.h"

#include <malloc.h>

namespace {
constexpr int TRIM_THRESHOLD_DEFAULT = 128 * 1024; // the allocator's own
constexpr int START_UP_BLOCKS = 64 * 1024 * 1024;  // more than start-up ever holds
} // namespace

void memory_reuse_freed_blocks() {
    mallopt(M_MMAP_THRESHOLD, START_UP_BLOCKS);
    mallopt(M_TRIM_THRESHOLD, START_UP_BLOCKS);
}

void memory_map_large_blocks() {
    mallopt(M_MMAP_THRESHOLD, MEMORY_MAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD_DEFAULT);
}

void memory_give_back() {
    malloc_trim(0);
}
