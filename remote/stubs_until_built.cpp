// Placeholders that let the program link before the remote screens exist.
#include "remote/remote.h"

#include "app/recipe.h"

namespace {
// Makes a childless 800 x 600 window and leaves it hidden; the caller shows it. The same text
// serves as widget name and title.
GtkWidget* empty_screen(const char* name) {
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(w, name);
    gtk_window_set_title(GTK_WINDOW(w), name);
    gtk_widget_set_size_request(w, 800, 600);
    return w;
}
} // namespace

// These share their external names with the real definitions, such as those in
// remote_list_screen.cpp, so one program can link only one set.
GtkWidget* remo_screen_build() { return empty_screen("window_remo"); }
GtkWidget* remo_add_screen_build() { return empty_screen("window_remo_add"); }
GtkWidget* password_screen_build() { return empty_screen("window_password"); }
GtkWidget* search_screen_build() { return empty_screen("window_search"); }
void remote_list_refresh() {}
void remo_add_refresh() {}
void password_prepare() {}
void search_prepare() {}
void admin_gate() {}
void remo_delete_if_enabled() {}
bool select_on_focus = false;
void item_scroll_vertical(GtkWidget*, GtkScrollType, gfloat, gpointer) {}
void item_grab_focus(GtkWidget*, gpointer) {}
// FALSE lets the crossing event go on to its other handlers.
gboolean item_pointer_enter(GtkWidget*, GdkEventCrossing*, gpointer) { return FALSE; }
gboolean item_pointer_leave(GtkWidget*, GdkEventCrossing*, gpointer) { return FALSE; }
