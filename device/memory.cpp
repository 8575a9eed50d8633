#include "device/memory.h"

#include <malloc.h>

void memory_map_large_blocks() {
    mallopt(M_MMAP_THRESHOLD, MEMORY_MAP_THRESHOLD);
}

void memory_give_back() {
    malloc_trim(0);
}
