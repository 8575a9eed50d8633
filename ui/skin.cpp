/*
 * Loads skin pictures by box path and shows them in a screen's picture widgets. The setters share
 * skin_set, which takes one reference from skin_picture_load and gives it back at the end. During
 * a session loads go through a shared map; otherwise each call decodes the file.
 */
#include "ui/skin.h"

#include "device/trace.h"
#include "media/image.h"
#include "ui/recipe.h"

#include <map>
#include <string>

namespace {
// Pictures decoded during the current SkinSession, by box path; a failed
// load is kept as nullptr.
std::map<std::string, GdkPixmap*>* skin_pictures = nullptr;

GdkPixmap* skin_picture_load(const char* box_path) {
    if (!skin_pictures)
        return image_pixmap_load(box_path);
    // A path is fresh only once per session, so a failed load stays null and is not tried again.
    auto [it, fresh] = skin_pictures->try_emplace(box_path, nullptr);
    if (fresh)
        it->second = image_pixmap_load(box_path);
    // The extra reference is the caller's to release, just as with a direct load; the map keeps
    // its own.
    return it->second ? GDK_PIXMAP(g_object_ref(it->second)) : nullptr;
}

void skin_set(GtkWidget* picture, const char* box_path, const char* message) {
    GdkPixmap* pixmap = skin_picture_load(box_path);
    if (!pixmap) {
        trace(message, box_path);
        return;
    }
    if (picture)
        gtk_pixmap_set(GTK_PIXMAP(picture), pixmap, nullptr);
    g_object_unref(pixmap);
}
} // namespace

SkinSession::SkinSession() {
    skin_pictures = new std::map<std::string, GdkPixmap*>;
}

SkinSession::~SkinSession() {
    // Widgets still showing a pixmap hold their own references.
    for (auto& [path, pixmap] : *skin_pictures)
        if (pixmap)
            g_object_unref(pixmap);
    delete skin_pictures;
    skin_pictures = nullptr;
}

void skin_set_background(GtkWidget* screen, const char* box_path) {
    skin_set(widget_by_name(screen, "pixmap_bg"), box_path,
             "Load %s set window background error.\n");
}

void skin_set_title(GtkWidget* screen, const char* box_path) {
    skin_set(widget_by_name(screen, "pixmap_title"), box_path, "Load %s set window title error.\n");
}

void skin_set_picture(GtkWidget* picture, const char* box_path) {
    skin_set(picture, box_path, "Load %s set widget pixmap error.\n");
}
