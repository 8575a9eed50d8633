// The one recipe by which every screen is built from its layout table, the
// lookup of widgets by name, picture widgets and the skin.
#pragma once

#include <gtk/gtk.h>

#include <span>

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
    CTree,     // one column, the tree in column 0
    Combo,
    ComboEntry, // the combo's own entry, registered under its name
    EventBox,
};

struct WidgetRow {
    const char* name;
    WidgetKind kind;
    const char* parent; // a name registered earlier on the same screen
    int x = 0, y = 0;   // inside a fixed container; ignored elsewhere
    int w = 0, h = 0;   // 0 x 0: natural size
    const char* text = nullptr;   // label or entry text, translated; radio: group leader's name
    guint accel_key = 0;          // an accelerator without modifier that clicks the button
    void (*setup)(GtkWidget*) = nullptr; // settings that follow the size request
};

struct ScreenLayout {
    const char* name;  // window name, also the registry name
    const char* title; // translated
    int width = 800, height = 600;
    bool modal = false;
    bool accelerators = false;
    const char* top_name; // the window's one child
    WidgetKind top_kind = WidgetKind::Fixed;
    int top_width = 800, top_height = 600;
    std::span<const WidgetRow> rows;
};

// Builds the window and its widgets (recipe steps 1 to 4), hidden. The
// caller connects its signals in order, then calls screen_build_finish.
GtkWidget* screen_build(const ScreenLayout& layout);
// Attaches the accelerator group, if the layout asked for one.
void screen_build_finish(GtkWidget* window);

// The button keeps its accelerator (shown with it) but the accelerator never
// presses it: for keys that the screen's key handler already acts on.
void accelerator_inert(GtkWidget* button);

// Connects "clicked" of the named button to a plain action.
void clicked_connect(GtkWidget* window, const char* name, void (*action)());

// Common row setups.
void label_left(GtkWidget* label);     // justified left, alignment 0, 0.5
void label_wrap_top(GtkWidget* label); // wrapping, alignment 0, 0

GtkWidget* widget_by_name(GtkWidget* widget, const char* name);
void widget_set_sensitive(GtkWidget* screen, const char* name, bool sensitive);

GtkWidget* picture_widget_new(GtkWidget* window, const char* file_name);
GtkWidget* placeholder_picture_new(GtkWidget* window);
// A new path "directory/file" when it names a regular file, else nullptr;
// g_free it.
char* pixmap_file_find(const char* directory, const char* file_name);
void widget_destroy_tree(GtkWidget* widget, gpointer data);

// An XPM icon of the box (a box path) loaded for `window` with the normal
// background colour of its style as the transparent colour; the placeholder
// image when it cannot be loaded. Returns new references; mask may be null.
GdkPixmap* xpm_icon_load(GtkWidget* window, const char* box_path, GdkBitmap** mask);

// An image file of the box (box path) as a server-side pixmap at its own
// size, or nullptr when it cannot be loaded or is too large to show (wider
// or taller than an X pixmap can be, or over the pixel limit). With a view
// of view_w x view_h, only the part of the image that an unscaled picture
// centred in that view shows is rendered.
GdkPixmap* image_pixmap_load(const char* box_path, int view_w = 0, int view_h = 0);
constexpr long long IMAGE_PIXELS_MAX = 64LL * 1024 * 1024;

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
