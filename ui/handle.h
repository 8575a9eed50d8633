// The handles of the program: those of device/handle.h (Fd, File, Dir,
// Malloced, CBuffer) and the toolkit's own, each releasing what it holds at
// the end of its scope.
#pragma once

#include "device/handle.h"

#include <glib-object.h>
#include <glib.h>
#include <memory>

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
// Memory that GLib allocated (g_strdup, g_utf8_make_valid, ...).
template <class T> using GFree = std::unique_ptr<T, GFreeDeleter>;

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
// One reference to a GObject (a pixmap, a mask, a layout, a window group).
template <class T> using GObjectRef = std::unique_ptr<T, GObjectUnref>;

struct GListFree {
    void operator()(GList* list) const { g_list_free(list); }
};
// A list whose cells are ours (the data stays its owners').
using GListCells = std::unique_ptr<GList, GListFree>;
