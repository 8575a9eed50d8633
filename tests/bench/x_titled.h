/* Whether the X window `w` is titled `title`: the benchmarks find the windows
 * they time by their titles. */
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string.h>

static inline int titled(Display* d, Window w, const char* title) {
    char* name = NULL;
    int match = XFetchName(d, w, &name) && name && strcmp(name, title) == 0;
    if (name)
        XFree(name);
    return match;
}
