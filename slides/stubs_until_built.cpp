// Placeholders that let the program link before the slide screens exist.
#include "slides/slides.h"

namespace {
GtkWidget* empty_screen(const char* name) {
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(w, name);
    gtk_window_set_title(GTK_WINDOW(w), name);
    gtk_widget_set_size_request(w, 800, 600);
    return w;
}
} // namespace

GtkWidget* view_local_screen_build() { return empty_screen("window_view_local"); }
GtkWidget* graphic_screen_build() { return empty_screen("window_graphic"); }
void local_tree_setup() {}
void prepare_local_view() {}
void click_delete_if_enabled() {}
