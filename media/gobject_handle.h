// The toolkit's handles: memory from GLib and references to GObjects, each
// released at the end of its scope. Below the screens, for the picture
// decoders as well; ui/handle.h gathers them with the others.
#pragma once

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
