// What the remote screens share among themselves.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

constexpr const char* COMPUTER_ICON = "/var/.ap/bin/pixmaps/computer.xpm";

// The connect flow of the list, search and password screens; the outcome is
// the screen it leaves current (the password screen, the list, or the error
// dialog over the list). `typed_given`: the password screen has just given
// the tool the password typed for `host`, so the default one is not given.
void remote_connect(std::string host, bool typed_given = false);

// A computer item (icon and host name, object data "host_name" and "ip")
// appended to the list and shown.
void remote_item_new(GtkWidget* list, const char* host_name, const char* address);

// The add screen's own record of the selected history items (the toolkit's
// multiple selection keeps none), in list order.
std::vector<GtkWidget*> remo_add_selection();
