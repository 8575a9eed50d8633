/* The yardstick for start-up: a bare GTK 2 program that maps one 800x600
   window titled "Bare" and runs the main loop. */
#include <gtk/gtk.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(w), "Bare");
    gtk_widget_set_size_request(w, 800, 600);
    g_signal_connect(w, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show(w);
    gtk_main();
    return 0;
}
