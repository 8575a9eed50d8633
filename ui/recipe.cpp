#include "ui/recipe.h"

#include "device/box.h"
#include "device/i18n.h"
#include "media/xpm.h"
#include "ui/navigation.h"

#include <sys/stat.h>

namespace {

// Registers a widget of the screen under its name; the window holds a
// reference for as long as it lives.
void register_widget(GtkWidget* window, const char* name, GtkWidget* widget) {
    // A second widget registered under the same name replaces the first and releases its
    // reference. g_object_ref leaves a new widget's floating reference alone, for the container to
    // take over later.
    g_object_set_data_full(G_OBJECT(window), name, g_object_ref(widget), g_object_unref);
}

// The meaning of row.text depends on the kind: labels and entries show its translation, while a
// radio button takes it as the name of another button whose group it joins. `parent` is used only
// by ComboEntry.
GtkWidget* create_widget(GtkWidget* window, const WidgetRow& row, GtkWidget* parent) {
    switch (row.kind) {
    case WidgetKind::Fixed:
        return gtk_fixed_new();
    case WidgetKind::Button:
        return gtk_button_new_with_label("");
    case WidgetKind::Label:
        return gtk_label_new(row.text ? _(row.text) : "");
    case WidgetKind::Entry: {
        GtkWidget* e = gtk_entry_new();
        if (row.text)
            gtk_entry_set_text(GTK_ENTRY(e), _(row.text));
        return e;
    }
    case WidgetKind::Picture:
        return placeholder_picture_new(window);
    case WidgetKind::CheckButton:
        return gtk_check_button_new_with_label("");
    case WidgetKind::RadioButton: {
        GSList* group = nullptr;
        if (row.text) {
            // The leader has to come in an earlier row. If it is not found, the group stays null
            // and the button starts a group of its own.
            if (GtkWidget* leader = widget_by_name(window, row.text))
                group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(leader));
        }
        return gtk_radio_button_new_with_label(group, "");
    }
    case WidgetKind::ScrolledWindow:
        return gtk_scrolled_window_new(nullptr, nullptr);
    case WidgetKind::Viewport:
        return gtk_viewport_new(nullptr, nullptr);
    case WidgetKind::List:
        return gtk_list_new();
    case WidgetKind::CTree:
        return gtk_ctree_new(1, 0);
    case WidgetKind::Combo:
        return gtk_combo_new();
    case WidgetKind::ComboEntry: {
        // A combo creates its entry itself, so this row creates nothing: it only gives the
        // existing entry a name and a text.
        GtkWidget* e = GTK_COMBO(parent)->entry;
        if (row.text)
            gtk_entry_set_text(GTK_ENTRY(e), _(row.text));
        return e;
    }
    case WidgetKind::EventBox:
        return gtk_event_box_new();
    }
    return nullptr;
}

void place_widget(GtkWidget* parent, GtkWidget* widget, const WidgetRow& row) {
    if (row.kind == WidgetKind::ComboEntry)
        return; // already inside its combo
    if (GTK_IS_FIXED(parent)) {
        gtk_fixed_put(GTK_FIXED(parent), widget, row.x, row.y);
        gtk_fixed_move(GTK_FIXED(parent), widget, row.x, row.y);
    } else if (GTK_IS_CLIST(parent)) {
        // A CTree is a CList too, and a widget placed in one becomes the title of column 0 rather
        // than a child added in the usual way.
        gtk_clist_set_column_widget(GTK_CLIST(parent), 0, widget);
    } else {
        gtk_container_add(GTK_CONTAINER(parent), widget);
    }
}

// The screens' layouts come from a toolkit generation whose buttons, entries
// and containers had windows of their own, above the pictures painted into
// their parent: a background or dialog picture added after the buttons still
// lay beneath them. In GTK 2 those widgets draw into the parent in child
// order, so pictures go first in every fixed container.
void pictures_beneath(GtkWidget* widget) {
    // Only the links of the list are rebuilt; the GtkFixedChild records, with their positions, are
    // reused. Prepending and then reversing keeps the order within each group: button, picture A,
    // label, picture B becomes picture A, picture B, button, label.
    if (GTK_IS_FIXED(widget)) {
        GtkFixed* fixed = GTK_FIXED(widget);
        GList* pictures = nullptr;
        GList* others = nullptr;
        for (GList* l = fixed->children; l; l = l->next) {
            auto* child = static_cast<GtkFixedChild*>(l->data);
            if (GTK_IS_PIXMAP(child->widget))
                pictures = g_list_prepend(pictures, child);
            else
                others = g_list_prepend(others, child);
        }
        g_list_free(fixed->children);
        fixed->children = g_list_concat(g_list_reverse(pictures), g_list_reverse(others));
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c; c = c->next)
            pictures_beneath(GTK_WIDGET(c->data));
        g_list_free(children);
    }
}

// The toolkit's own handler, which would allow the accelerator, runs last.
gboolean never_activate(GtkWidget* button, guint, gpointer) {
    // With the emission stopped, the FALSE below stands as the answer and the accelerator does not
    // fire.
    g_signal_stop_emission_by_name(button, "can-activate-accel");
    return FALSE;
}

void run_action(GtkWidget*, gpointer action) {
    reinterpret_cast<void (*)()>(action)();
}

// Return and keypad Enter reach a window's default or focused widget through
// "activate-default", space through "activate-focus". A button must not
// answer them: it may hold the focus only because the toolkit gave the first
// button of a shown window the focus. Buttons act on clicks and on their
// accelerators; an entry answers Return itself, before the window's bindings.
void button_not_by_key(GtkWindow* window, GtkWidget* target, const char* signal) {
    if (target && GTK_IS_BUTTON(target))
        g_signal_stop_emission_by_name(window, signal);
}
void no_default_button(GtkWindow* window, gpointer) {
    GtkWidget* d = window->default_widget;
    // An insensitive default widget is passed over, and the focused widget is checked in its
    // place.
    button_not_by_key(window, d && GTK_WIDGET_IS_SENSITIVE(d) ? d : window->focus_widget,
                      "activate-default");
}
void no_focus_button(GtkWindow* window, gpointer) {
    button_not_by_key(window, window->focus_widget, "activate-focus");
}

} // namespace

GtkWidget* screen_build(const ScreenLayout& layout) {
    GtkAccelGroup* accel = layout.accelerators ? gtk_accel_group_new() : nullptr;

    GtkWidget* window = gtk_window_new(layout.popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window, layout.name);
    g_object_set_data(G_OBJECT(window), layout.name, window);
    if (accel)
        g_object_set_data_full(G_OBJECT(window), "accel_group", accel, g_object_unref);
    gtk_widget_set_size_request(window, layout.width, layout.height);
    gtk_window_set_title(GTK_WINDOW(window), _(layout.title));
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    if (layout.modal)
        gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    g_signal_connect(window, "activate-default", G_CALLBACK(no_default_button), nullptr);
    g_signal_connect(window, "activate-focus", G_CALLBACK(no_focus_button), nullptr);

    GtkWidget* top =
        layout.top_kind == WidgetKind::EventBox ? gtk_event_box_new() : gtk_fixed_new();
    gtk_widget_set_name(top, layout.top_name);
    register_widget(window, layout.top_name, top);
    gtk_widget_show(top);
    gtk_container_add(GTK_CONTAINER(window), top);
    gtk_widget_set_size_request(top, layout.top_width, layout.top_height);

    for (const WidgetRow& row : layout.rows) {
        GtkWidget* parent = row.parent ? widget_by_name(window, row.parent) : top;
        if (!parent)
            continue;
        GtkWidget* widget = create_widget(window, row, parent);
        gtk_widget_set_name(widget, row.name);
        register_widget(window, row.name, widget);
        gtk_widget_show(widget);
        place_widget(parent, widget, row);
        if (row.w || row.h)
            gtk_widget_set_size_request(widget, row.w, row.h);
        if (row.setup)
            row.setup(widget);
        if (row.accel_key && accel)
            gtk_widget_add_accelerator(widget, "clicked", accel, row.accel_key, GdkModifierType(0),
                                       GTK_ACCEL_VISIBLE);
        if (row.clicked)
            g_signal_connect(widget, "clicked", G_CALLBACK(run_action),
                             reinterpret_cast<gpointer>(row.clicked));
    }
    pictures_beneath(top);
    if (layout.navigation_keys)
        g_signal_connect(window, "key_press_event", G_CALLBACK(screen_key_press), nullptr);
    if (accel)
        gtk_window_add_accel_group(GTK_WINDOW(window), accel);
    return window;
}

// The key stays bound to the button but no longer triggers it; mouse clicks still work.
void accelerator_inert(GtkWidget* button) {
    g_signal_connect(button, "can-activate-accel", G_CALLBACK(never_activate), nullptr);
}

void activate_connect(GtkWidget* window, const char* name, void (*action)()) {
    if (GtkWidget* entry = widget_by_name(window, name))
        g_signal_connect_swapped(entry, "activate", G_CALLBACK(action), nullptr);
}

void label_left(GtkWidget* label) {
    // Justification only lines up the lines of a text with each other; the alignment below moves
    // the whole text to the left edge, centred vertically.
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_LEFT);
    gtk_misc_set_alignment(GTK_MISC(label), 0, 0.5);
}

void label_wrap_top(GtkWidget* label) {
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_misc_set_alignment(GTK_MISC(label), 0, 0);
}

GtkWidget* widget_find(GtkWidget* widget, const char* name) {
    GtkWidget* top = widget;
    for (;;) {
        GtkWidget* up = GTK_IS_MENU(top) ? gtk_menu_get_attach_widget(GTK_MENU(top)) : top->parent;
        if (!up)
            break;
        top = up;
    }
    return static_cast<GtkWidget*>(top ? g_object_get_data(G_OBJECT(top), name) : nullptr);
}

GtkWidget* widget_by_name(GtkWidget* widget, const char* name) {
    GtkWidget* found = widget_find(widget, name);
    if (!found)
        g_warning("Widget not found: %s", name);
    return found;
}

void widget_set_sensitive(GtkWidget* screen, const char* name, bool sensitive) {
    if (GtkWidget* w = widget_by_name(screen, name))
        gtk_widget_set_sensitive(w, sensitive);
}

// Labels need valid UTF-8. Null gives an empty string, valid text passes unchanged, and invalid
// bytes are replaced: "a", the byte 0xFF and "b" become "a", U+FFFD and "b".
std::string display_text(const char* text) {
    if (!text)
        return {};
    if (g_utf8_validate(text, -1, nullptr))
        return text;
    gchar* valid = g_utf8_make_valid(text, -1);
    std::string out = valid;
    g_free(valid);
    return out;
}

void label_set(GtkWidget* screen, const char* name, const char* text) {
    if (GtkWidget* label = widget_by_name(screen, name))
        gtk_label_set_text(GTK_LABEL(label), display_text(text).c_str());
}

std::string entry_text(GtkWidget* screen, const char* name) {
    GtkWidget* entry = widget_by_name(screen, name);
    // The entry owns the text it returns, so the copy stays valid after later edits. A missing
    // entry reads the same as an empty one.
    return entry ? gtk_entry_get_text(GTK_ENTRY(entry)) : "";
}

GtkWidget* placeholder_picture_new(GtkWidget* window) {
    GdkBitmap* mask = nullptr;
    GdkPixmap* pixmap = placeholder_pixmap_new(gtk_widget_get_colormap(window), &mask);
    // g_error ends the program, so this function never returns null.
    if (!pixmap)
        g_error("Couldn't create replacement pixmap.");
    GtkWidget* picture = gtk_pixmap_new(pixmap, mask);
    g_object_unref(pixmap);
    if (mask)
        g_object_unref(mask);
    return picture;
}

// Gives a picture in every case: no name, no such file and a file that fails to load each lead to
// the placeholder, the last two with a warning.
GtkWidget* picture_widget_new(GtkWidget* window, const char* file_name) {
    if (!file_name || !*file_name)
        return placeholder_picture_new(window);
    char* path = pixmap_file_find("../pixmaps", file_name);
    if (!path) {
        // TRANSLATORS: a warning in the program's log, not on the screen; %s
        // is the name of a picture file.
        g_warning(_("Couldn't find pixmap file: %s"), file_name);
        return placeholder_picture_new(window);
    }
    GdkBitmap* mask = nullptr;
    GdkPixmap* pixmap = xpm_file_load(gtk_widget_get_colormap(window), path, &mask);
    if (!pixmap) {
        // TRANSLATORS: a warning in the program's log, not on the screen; %s
        // is the path of a picture file.
        g_warning(_("Error loading pixmap file: %s"), path);
        // The path is freed only after the warning has printed it.
        g_free(path);
        return placeholder_picture_new(window);
    }
    g_free(path);
    GtkWidget* picture = gtk_pixmap_new(pixmap, mask);
    g_object_unref(pixmap);
    if (mask)
        g_object_unref(mask);
    return picture;
}

// Returns the path as composed, not the box::fs form used for the check; the caller releases it
// with g_free. Anything but a regular file, such as a directory, gives null.
char* pixmap_file_find(const char* directory, const char* file_name) {
    char* path = g_strdup_printf("%s/%s", directory, file_name);
    struct stat st;
    if (stat(box::fs(path).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return path;
    g_free(path);
    return nullptr;
}

// Destroys the innermost widgets first. The unused second parameter lets gtk_container_foreach
// call it directly, as list_items_destroy does.
void widget_destroy_tree(GtkWidget* widget, gpointer) {
    if (GTK_IS_CONTAINER(widget)) {
        // A copy of the children: destroying a child changes the container.
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c; c = c->next)
            widget_destroy_tree(GTK_WIDGET(c->data), nullptr);
        g_list_free(children);
    }
    // A widget registered by screen_build stays allocated after this until its window drops the
    // reference, and its name still finds it.
    gtk_widget_destroy(widget);
}
