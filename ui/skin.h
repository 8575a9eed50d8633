// The skin: the box's pictures dressed onto the screens' picture widgets.
#pragma once

#include <gtk/gtk.h>

// While a SkinSession lives, each skin picture file is decoded once and its
// pixmap shared by every screen that shows it (start-up dresses ten screens
// with the same background). A file that fails is still reported each time.
class SkinSession {
  public:
    SkinSession();
    ~SkinSession();
    SkinSession(const SkinSession&) = delete;
    SkinSession& operator=(const SkinSession&) = delete;
};

void skin_set_background(GtkWidget* screen, const char* box_path);
void skin_set_title(GtkWidget* screen, const char* box_path);
void skin_set_picture(GtkWidget* picture, const char* box_path);
