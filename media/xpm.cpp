#include "media/xpm.h"

#include "device/box.h"
#include "media/image.h"
#include "media/image_check.h"

namespace {
const char* const placeholder_xpm[] = {"1 1 1 1", "  c None", " "};
} // namespace

GdkPixmap* placeholder_pixmap_new(GdkColormap* colormap, GdkBitmap** mask) {
    return gdk_pixmap_colormap_create_from_xpm_d(nullptr, colormap, mask, nullptr,
                                                 const_cast<gchar**>(placeholder_xpm));
}

bool xpm_file_fits(const char* path) {
    ImageFacts facts;
    return image_check(path, facts) && facts.format == ImageFormat::Xpm &&
           facts.width <= IMAGE_SIDE_MAX && facts.height <= IMAGE_SIDE_MAX &&
           (long long)facts.width * facts.height <= IMAGE_PIXELS_MAX;
}

GdkPixmap* xpm_file_load(GdkColormap* colormap, const char* path, GdkBitmap** mask) {
    if (!xpm_file_fits(path))
        return nullptr;
    return gdk_pixmap_colormap_create_from_xpm(nullptr, colormap, mask, nullptr, path);
}

GdkPixmap* xpm_icon_load(GtkWidget* window, const char* box_path, GdkBitmap** mask) {
    GdkColor* transparent = &gtk_widget_get_style(window)->bg[GTK_STATE_NORMAL];
    std::string path = box::fs(box_path);
    GdkPixmap* pixmap = nullptr;
    if (xpm_file_fits(path.c_str()))
        pixmap = gdk_pixmap_colormap_create_from_xpm(nullptr, gtk_widget_get_colormap(window), mask,
                                                     transparent, path.c_str());
    if (!pixmap)
        pixmap = placeholder_pixmap_new(gtk_widget_get_colormap(window), mask);
    return pixmap;
}
