// Giving freed memory back to the system, so that the kiosk's resident size
// stays at what it uses: pictures are decoded into large buffers that are
// freed right after they are drawn into server-side pixmaps.
#pragma once

// Blocks of this size and more are mapped on their own and unmapped when
// freed (the allocator would otherwise raise its threshold after the first
// freed picture and keep the next ones on its heap).
constexpr int MEMORY_MAP_THRESHOLD = 128 * 1024;

// During start-up every block comes from the heap and freed ones stay on
// it: each skin picture is decoded into the pages the one before it used,
// instead of pages the system must first hand out one by one.
void memory_reuse_freed_blocks();
// Fixes the allocator's mapping threshold at MEMORY_MAP_THRESHOLD and its
// trim threshold back at the allocator's default; called once, at the end of
// start-up, after the heap has been trimmed.
void memory_map_large_blocks();

// Hands the allocator's free pages back to the system.
void memory_give_back();
