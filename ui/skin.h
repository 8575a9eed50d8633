// The skin: the box's pictures dressed onto the screens' picture widgets.
#pragma once

#include "ui/handle.h"

#include <gtk/gtk.h>
#include <map>
#include <string>

// While a SkinSession lives, each skin picture file is decoded once and its
// pixmap shared by every screen that shows it (start-up dresses ten screens
// with the same background). A file that fails is still reported each time.
// The session owns the pictures it decoded and drops them at its end; a
// session opened inside another stands for it until its own end.
class SkinSession {
  public:
    SkinSession();
    ~SkinSession();
    SkinSession(const SkinSession&) = delete;
    SkinSession& operator=(const SkinSession&) = delete;

    // A new reference to the picture of the box file, decoded at its first
    // use in the open session (or each time when none is open); null when
    // it cannot be loaded.
    static GdkPixmap* picture_load(const char* box_path);

  private:
    // By box path; a failed load is kept as null.
    std::map<std::string, GObjectRef<GdkPixmap>> pictures_;
    SkinSession* outer_;
};

void skin_set_background(GtkWidget* screen, const char* box_path);
void skin_set_title(GtkWidget* screen, const char* box_path);
void skin_set_picture(GtkWidget* picture, const char* box_path);
