// XPM pictures: the box's icons and the one-pixel placeholder that stands in
// for any picture that cannot be loaded.
#pragma once

#include <gtk/gtk.h>

// The placeholder for `colormap`; new references, mask may be null.
GdkPixmap* placeholder_pixmap_new(GdkColormap* colormap, GdkBitmap** mask);

// Whether a file (a file-system path) is an XPM picture whose structure
// keeps its decode within the image limits (media/picture_limits.h): the toolkit's
// XPM reader takes any picture format and believes its header.
bool xpm_file_fits(const char* path);

// An XPM file (a file-system path) for `colormap`, or nullptr, also when it
// does not fit.
GdkPixmap* xpm_file_load(GdkColormap* colormap, const char* path, GdkBitmap** mask);

// An XPM icon of the box (a box path) loaded for `window` with the normal
// background colour of its style as the transparent colour; the placeholder
// image when it cannot be loaded or does not fit. Returns new references; mask may be null.
GdkPixmap* xpm_icon_load(GtkWidget* window, const char* box_path, GdkBitmap** mask);
