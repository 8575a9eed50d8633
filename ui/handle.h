// The handles of the program: those of device/handle.h (Fd, File, Dir,
// Malloced, CBuffer), the toolkit's own of media/gobject_handle.h (GFree,
// GObjectRef) and a list's cells, each releasing what it holds at the end of
// its scope.
#pragma once

#include "device/handle.h"
#include "media/gobject_handle.h"

#include <glib.h>
#include <memory>

struct GListFree {
    void operator()(GList* list) const { g_list_free(list); }
};
// A list whose cells are ours (the data stays its owners').
using GListCells = std::unique_ptr<GList, GListFree>;
