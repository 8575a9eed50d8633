#include "media/xpm.h"

#include "device/box.h"

namespace {
const char* const placeholder_xpm[] = {"1 1 1 1", "  c None", " "};
} // namespace

GdkPixmap* placeholder_pixmap_new(GdkColormap* colormap, GdkBitmap** mask) {
    return gdk_pixmap_colormap_create_from_xpm_d(nullptr, colormap, mask, nullptr,
                                                 const_cast<gchar**>(placeholder_xpm));
}

GdkPixmap* xpm_file_load(GdkColormap* colormap, const char* path, GdkBitmap** mask) {
    return gdk_pixmap_colormap_create_from_xpm(nullptr, colormap, mask, nullptr, path);
}

GdkPixmap* xpm_icon_load(GtkWidget* window, const char* box_path, GdkBitmap** mask) {
    GdkColor* transparent = &gtk_widget_get_style(window)->bg[GTK_STATE_NORMAL];
    GdkPixmap* pixmap = gdk_pixmap_colormap_create_from_xpm(
        nullptr, gtk_widget_get_colormap(window), mask, transparent, box::fs(box_path).c_str());
    if (!pixmap)
        pixmap = placeholder_pixmap_new(gtk_widget_get_colormap(window), mask);
    return pixmap;
}
