// XPM pictures: the box's icons and the one-pixel placeholder that stands in
// for any picture that cannot be loaded.
#pragma once

#include <gtk/gtk.h>
#include <vector>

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

// While an IconSession lives, an icon file whose text was made into a pixmap
// for the same colours gives that pixmap again (the lists fill every row
// with the same few icons), the most recent few of them; without one each
// load makes its own. The session owns the icons it made and drops them at
// its end; a session opened inside another stands for it until its own end.
class IconSession {
  public:
    struct Icon;
    IconSession();
    ~IconSession();
    IconSession(const IconSession&) = delete;
    IconSession& operator=(const IconSession&) = delete;

    // The icon made before from the same text for the same colours, now the
    // most recent; null when there is none.
    const Icon* find(const Icon& wanted);
    // Keeps a new icon as the most recent, dropping the oldest past the few.
    const Icon& keep(Icon made);

  private:
    std::vector<Icon> made_; // the most recent last
    IconSession* outer_;
};
