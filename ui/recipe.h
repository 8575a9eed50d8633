// The one recipe by which every screen is built from its layout table, and
// the lookup of widgets by name.
#pragma once

#include <gtk/gtk.h>

#include <span>
#include <string>

enum class WidgetKind {
    Fixed,
    Button,
    Label,
    Entry,
    Picture, // starts as the one-pixel placeholder
    CheckButton,
    RadioButton,
    ScrolledWindow,
    Viewport,
    List,
    CTree, // one column, the tree in column 0
    Combo,
    ComboEntry, // the combo's own entry, registered under its name
    EventBox,
};

struct WidgetRow {
    const char* name;
    WidgetKind kind;
    const char* parent;         // a name registered earlier on the same screen
    int x = 0, y = 0;           // inside a fixed container; ignored elsewhere
    int w = 0, h = 0;           // 0 x 0: natural size
    const char* text = nullptr; // label or entry text, translated; radio: group leader's name
    guint accel_key = 0;        // an accelerator without modifier that clicks the button
    void (*setup)(GtkWidget*) = nullptr; // settings that follow the size request
    void (*clicked)() = nullptr;         // a button's plain action
};

// Row makers for the kinds that every screen has.
constexpr WidgetRow button_row(const char* name, int x, int y, int w, int h, void (*clicked)(),
                               guint accel_key = 0) {
    return {name, WidgetKind::Button, nullptr, x, y, w, h, nullptr, accel_key, nullptr, clicked};
}
constexpr WidgetRow picture_row(const char* name, const char* parent, int x, int y, int w, int h) {
    return {name, WidgetKind::Picture, parent, x, y, w, h};
}
// The screen's background picture, sized by its image.
constexpr WidgetRow background_row() {
    return picture_row("pixmap_bg", nullptr, 0, 0, 0, 0);
}
// The title strip: a fixed box and its picture.
constexpr WidgetRow title_box_row(const char* name = "fixed_title") {
    return {name, WidgetKind::Fixed, nullptr, 400, 74, 320, 70};
}
constexpr WidgetRow title_picture_row(const char* box = "fixed_title") {
    return picture_row("pixmap_title", box, 0, 0, 320, 70);
}
// Back and Home, where every full screen has them; `back` and `home` are
// their actions (navigation's screen_back and screen_home on most screens).
constexpr WidgetRow back_button_row(void (*back)()) {
    return button_row("button_back", 136, 130, 37, 37, back);
}
constexpr WidgetRow home_button_row(void (*home)()) {
    return button_row("button_home", 192, 100, 72, 72, home);
}

struct ScreenLayout {
    const char* name;  // window name, also the registry name
    const char* title; // translated
    int width = 800, height = 600;
    bool modal = false;
    bool accelerators = false;
    bool navigation_keys = false; // the shared key handler (F5, F6, Escape, F12, BackSpace)
    bool popup = false;   // not a screen: a window that stays above them, placed by the program
    const char* top_name; // the window's one child
    WidgetKind top_kind = WidgetKind::Fixed;
    int top_width = 800, top_height = 600;
    std::span<const WidgetRow> rows;
};

// Builds the window and its widgets, hidden, with the buttons' actions and
// accelerators and, if asked for, the shared key handler connected. The
// caller adds what is special to the screen.
GtkWidget* screen_build(const ScreenLayout& layout);

// The button keeps its accelerator (shown with it) but the accelerator never
// presses it: for keys that the screen's key handler already acts on.
void accelerator_inert(GtkWidget* button);

// Connects "activate" of the named entry to a plain action.
void activate_connect(GtkWidget* window, const char* name, void (*action)());

// Common row setups.
void label_left(GtkWidget* label);     // justified left, alignment 0, 0.5
void label_wrap_top(GtkWidget* label); // wrapping, alignment 0, 0

// A text as a widget shows it: bytes that are not UTF-8 (a Latin-1 name from
// the box) replaced, so that the text reaches the screen and the toolkit has
// nothing to complain of. Traces, tool arguments and paths keep the bytes.
std::string display_text(const char* text);

GtkWidget* widget_by_name(GtkWidget* widget, const char* name);
// The same lookup without the warning, for a name the screen may lack.
GtkWidget* widget_find(GtkWidget* widget, const char* name);
void widget_set_sensitive(GtkWidget* screen, const char* name, bool sensitive);
// The text of the named label of a screen.
void label_set(GtkWidget* screen, const char* name, const char* text);
inline void label_set(GtkWidget* screen, const char* name, const std::string& text) {
    label_set(screen, name, text.c_str());
}
// The text of the named entry of a screen; empty when there is none.
std::string entry_text(GtkWidget* screen, const char* name);

GtkWidget* picture_widget_new(GtkWidget* window, const char* file_name);
GtkWidget* placeholder_picture_new(GtkWidget* window);
// A new path "directory/file" when it names a regular file, else nullptr;
// g_free it.
char* pixmap_file_find(const char* directory, const char* file_name);
void widget_destroy_tree(GtkWidget* widget, gpointer data);
