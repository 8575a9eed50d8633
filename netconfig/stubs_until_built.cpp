// Placeholder that lets the program link before the configuration screens exist.
#include "netconfig/netconfig.h"

GtkWidget* config_screen_build(bool second_interface) {
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    const char* name = second_interface ? "window_config_200" : "window_config_100";
    gtk_widget_set_name(w, name);
    gtk_window_set_title(GTK_WINDOW(w), name);
    gtk_widget_set_size_request(w, 800, 600);
    return w;
}
void config_screen_prepare() {}
