#include "media/xpm.h"

#include "device/box.h"
#include "media/gobject_handle.h"
#include "media/image_check.h"
#include "media/picture_limits.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

// An icon made from a file's text: the lists fill every row with the same
// few icon files, and the same text for the same colours makes the same
// pixmap, which the rows then share.
struct IconSession::Icon {
    std::string text;
    GdkColormap* colormap = nullptr;
    GdkColor transparent{};
    GObjectRef<GdkPixmap> pixmap;
    GObjectRef<GdkBitmap> mask; // null when no mask was asked for
    bool with_mask = false;
};

namespace {
// The quoted strings of an XPM file after its opening brace, comments
// skipped: the lines the toolkit's XPM reader takes from the file. Empty
// when the text is no XPM file.
std::vector<std::string> xpm_strings(const std::string& text) {
    std::vector<std::string> lines;
    constexpr const char header[] = "/* XPM */";
    if (text.compare(0, sizeof header - 1, header) != 0)
        return lines;
    std::size_t at = text.find('{');
    while (at != std::string::npos && at < text.size()) {
        if (text.compare(at, 2, "/*") == 0) {
            at = text.find("*/", at + 2);
            at = at == std::string::npos ? at : at + 2;
        } else if (text[at] == '"') {
            std::size_t end = text.find('"', at + 1);
            if (end == std::string::npos)
                return {};
            lines.push_back(text.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            ++at;
        }
    }
    // The toolkit reads as many lines as the header announces: a file with
    // fewer is left to its file loader, which refuses it.
    // Its values must also fit the file and the picture limits, as the
    // structure check of a file asks.
    int w = 0, h = 0, colours = 0, chars = 0;
    if (lines.empty() ||
        std::sscanf(lines[0].c_str(), "%d %d %d %d", &w, &h, &colours, &chars) != 4 ||
        !xpm_values_fit(w, h, colours, chars, (long long)text.size()) || w > IMAGE_SIDE_MAX ||
        h > IMAGE_SIDE_MAX || (long long)w * h > IMAGE_PIXELS_MAX ||
        lines.size() - 1 < std::size_t(colours) + std::size_t(h))
        return {};
    return lines;
}

using MadeIcon = IconSession::Icon;

constexpr std::size_t MADE_ICONS_MAX = 4; // the most icon files one screen uses

// The innermost open session, whose icons the loads share.
IconSession* open_session = nullptr;

bool same_colour(const GdkColor& a, const GdkColor& b) {
    return a.pixel == b.pixel && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

GdkPixmap* icon_references(const MadeIcon& icon, GdkBitmap** mask) {
    if (mask)
        *mask = GDK_PIXMAP(g_object_ref(icon.mask.get()));
    return GDK_PIXMAP(g_object_ref(icon.pixmap.get()));
}

// The pixmap (and mask, when asked for) that the XPM lines make.
bool make_icon(MadeIcon& made, std::vector<std::string>& lines) {
    std::vector<gchar*> data;
    data.reserve(lines.size());
    for (std::string& line : lines)
        data.push_back(line.data());
    data.push_back(nullptr);
    GdkBitmap* mask = nullptr;
    made.pixmap.reset(gdk_pixmap_colormap_create_from_xpm_d(
        nullptr, made.colormap, made.with_mask ? &mask : nullptr, &made.transparent, data.data()));
    made.mask.reset(mask);
    return made.pixmap && (!made.with_mask || made.mask);
}

// The XPM file read here and handed to the toolkit as data: the same pixels
// and mask as the toolkit's own file loader, without its sniffing of the
// file's type; a text read before for the same colours gives the pixmap made
// then. Null when it is no XPM file.
GdkPixmap* xpm_data_load(GdkColormap* colormap, const std::string& path, GdkBitmap** mask,
                         GdkColor* transparent) {
    // Icons are small; a larger file is left to the checked file reader
    // rather than read whole here.
    constexpr off_t ICON_FILE_MAX = 1 << 20;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > ICON_FILE_MAX)
        return nullptr;
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr))
        return nullptr;
    GFree<gchar> owned(contents);
    MadeIcon made{std::string(owned.get(), length),
                  colormap,
                  *transparent,
                  nullptr,
                  nullptr,
                  mask != nullptr};
    if (open_session)
        if (const MadeIcon* icon = open_session->find(made))
            return icon_references(*icon, mask);
    std::vector<std::string> lines = xpm_strings(made.text);
    if (lines.empty() || !make_icon(made, lines))
        return nullptr;
    if (!open_session)
        return icon_references(made, mask);
    return icon_references(open_session->keep(std::move(made)), mask);
}
} // namespace

IconSession::IconSession() : outer_(open_session) {
    open_session = this;
}

IconSession::~IconSession() {
    open_session = outer_;
}

const IconSession::Icon* IconSession::find(const Icon& wanted) {
    for (auto it = made_.begin(); it != made_.end(); ++it)
        if (it->text == wanted.text && it->colormap == wanted.colormap &&
            it->with_mask == wanted.with_mask && same_colour(it->transparent, wanted.transparent)) {
            std::rotate(it, it + 1, made_.end());
            return &made_.back();
        }
    return nullptr;
}

const IconSession::Icon& IconSession::keep(Icon made) {
    if (made_.size() == MADE_ICONS_MAX)
        made_.erase(made_.begin());
    made_.push_back(std::move(made));
    return made_.back();
}

// The XPM image "1 1 1 1", "  c None", " ": one pixel, transparent. Made as
// such rather than read through the toolkit's XPM loader, which start-up
// would load for it alone; its colour never shows.
GdkPixmap* placeholder_pixmap_new(GdkColormap* colormap, GdkBitmap** mask) {
    GdkWindow* root = gdk_screen_get_root_window(gdk_colormap_get_screen(colormap));
    GdkPixmap* pixmap = gdk_pixmap_new(root, 1, 1, gdk_colormap_get_visual(colormap)->depth);
    gdk_drawable_set_colormap(pixmap, colormap);
    if (mask) {
        const gchar transparent = 0;
        *mask = gdk_bitmap_create_from_data(root, &transparent, 1, 1);
    }
    return pixmap;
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
    GdkColormap* colormap = gtk_widget_get_colormap(window);
    // One read of the file on the common path: its text is checked where it
    // is parsed. What the parser does not take is left to the toolkit's file
    // reader, after the structure check of the file.
    GdkPixmap* pixmap = xpm_data_load(colormap, path, mask, transparent);
    if (!pixmap && xpm_file_fits(path.c_str()))
        pixmap =
            gdk_pixmap_colormap_create_from_xpm(nullptr, colormap, mask, transparent, path.c_str());
    if (!pixmap)
        pixmap = placeholder_pixmap_new(gtk_widget_get_colormap(window), mask);
    return pixmap;
}
