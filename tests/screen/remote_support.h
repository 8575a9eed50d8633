// Shared steps of the remote-computer screen tests.
#pragma once

#include "remote/remote.h"
#include "remote/remote_screens.h"
#include "remote/remote_tool.h"
#include "tests/support/kiosk.h"
#include "ui/list_items.h"
#include "ui/navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The remote tool's state, one computer a line: SECTION NAME ADDRESS
// PASSWORD FAIL, TAB-separated (sim/README.md). Write it before the Kiosk
// starts: start-up's first call of the tool writes the list files.
inline void remote_state(const SimBox& box, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    box.write("/var/lib/remolist/state", text);
}

// The calls of the remote tool since the log was last cleared, each as its
// arguments joined by blanks ("-cp Boardroom PC").
inline std::vector<std::string> remote_calls(const SimBox& box) {
    std::vector<std::string> out;
    for (const auto& c : box.calls()) {
        if (c[0] != "remolist")
            continue;
        std::string line;
        for (std::size_t i = 1; i < c.size(); ++i)
            line += (i > 1 ? " " : "") + c[i];
        out.push_back(line);
    }
    return out;
}

inline std::vector<GtkWidget*> list_items(GtkWidget* list) {
    std::vector<GtkWidget*> out;
    for (GList* c = GTK_LIST(list)->children; c; c = c->next)
        out.push_back(GTK_WIDGET(c->data));
    return out;
}

inline std::string item_host(GtkWidget* item) {
    auto* h = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "host_name"));
    return h ? h : "";
}

inline std::vector<std::string> list_hosts(GtkWidget* list) {
    std::vector<std::string> out;
    for (GtkWidget* item : list_items(list))
        out.push_back(item_host(item));
    return out;
}

inline std::vector<std::string> selected_hosts(GtkWidget* list) {
    std::vector<std::string> out;
    for (GtkWidget* item : list_items(list))
        if (GTK_WIDGET_STATE(item) == GTK_STATE_SELECTED)
            out.push_back(item_host(item));
    return out;
}

// Button events of the first button on an item's own window, as the X
// server delivers them: a click, or a double click (press, release, press,
// two-button press, release).
inline void item_event(GtkWidget* item, GdkEventType type) {
    if (!item->window)
        return; // the press before destroyed it
    button_event(item, type, 1, 10, 5);
}

inline void click_item(Kiosk& k, GtkWidget* item) {
    ASSERT_TRUE(item && item->window) << "item not realized";
    item_event(item, GDK_BUTTON_PRESS);
    item_event(item, GDK_BUTTON_RELEASE);
    k.pump();
}

inline void double_click_item(Kiosk& k, GtkWidget* item) {
    ASSERT_TRUE(item && item->window) << "item not realized";
    g_object_ref(item); // the double click may rebuild the list
    item_event(item, GDK_BUTTON_PRESS);
    item_event(item, GDK_BUTTON_RELEASE);
    item_event(item, GDK_BUTTON_PRESS);
    item_event(item, GDK_2BUTTON_PRESS);
    item_event(item, GDK_BUTTON_RELEASE);
    g_object_unref(item);
    k.pump();
}

inline GtkWidget* focus_of(GtkWidget* screen) {
    return gtk_window_get_focus(GTK_WINDOW(screen));
}
