#include "ui/skin.h"

#include "device/trace.h"
#include "media/image.h"
#include "ui/recipe.h"

namespace {

// The innermost open session, whose pictures the skin shares.
SkinSession* open_session = nullptr;

void skin_set(GtkWidget* picture, const char* box_path, const char* message) {
    GObjectRef<GdkPixmap> pixmap(SkinSession::picture_load(box_path));
    if (!pixmap) {
        trace(message, box_path);
        return;
    }
    if (picture)
        gtk_pixmap_set(GTK_PIXMAP(picture), pixmap.get(), nullptr);
}

} // namespace

SkinSession::SkinSession() : outer_(open_session) {
    open_session = this;
}

SkinSession::~SkinSession() {
    open_session = outer_;
}

GdkPixmap* SkinSession::picture_load(const char* box_path) {
    if (!open_session)
        return image_pixmap_load(box_path);
    auto [it, fresh] = open_session->pictures_.try_emplace(box_path);
    if (fresh)
        it->second.reset(image_pixmap_load(box_path));
    return it->second ? GDK_PIXMAP(g_object_ref(it->second.get())) : nullptr;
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
