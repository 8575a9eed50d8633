#include "ui/keyboard.h"

#include "device/i18n.h"
#include "ui/handle.h"
#include "ui/keyboard_place.h"
#include "ui/recipe.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

enum class KeyAction { Text, Shift, Symbols, Erase, Ok, Close };
enum class Mode { Lower, Upper, Symbols };

struct Key {
    const char* name;
    int col, row, cols;
    KeyAction action;
    // What a text key types in each mode; empty: nothing (the key is off).
    const char* lower;
    const char* upper;
    const char* symbol;
};

constexpr int KEY = 48; // a key's side; the wide keys span several
constexpr int GAP = 2;
constexpr int MARGIN = 4;

constexpr int panel_side(int keys) {
    return 2 * MARGIN + keys * KEY + (keys - 1) * GAP;
}

// 7 8 9 erase / 4 5 6 close / 1 2 3 . / 0 OK
constexpr Key number_keys[] = {
    {"button_key_7", 0, 0, 1, KeyAction::Text, "7", "7", "7"},
    {"button_key_8", 1, 0, 1, KeyAction::Text, "8", "8", "8"},
    {"button_key_9", 2, 0, 1, KeyAction::Text, "9", "9", "9"},
    {"button_key_erase", 3, 0, 1, KeyAction::Erase, nullptr, nullptr, nullptr},
    {"button_key_4", 0, 1, 1, KeyAction::Text, "4", "4", "4"},
    {"button_key_5", 1, 1, 1, KeyAction::Text, "5", "5", "5"},
    {"button_key_6", 2, 1, 1, KeyAction::Text, "6", "6", "6"},
    {"button_key_close", 3, 1, 1, KeyAction::Close, nullptr, nullptr, nullptr},
    {"button_key_1", 0, 2, 1, KeyAction::Text, "1", "1", "1"},
    {"button_key_2", 1, 2, 1, KeyAction::Text, "2", "2", "2"},
    {"button_key_3", 2, 2, 1, KeyAction::Text, "3", "3", "3"},
    {"button_key_period", 3, 2, 1, KeyAction::Text, ".", ".", "."},
    {"button_key_0", 0, 3, 2, KeyAction::Text, "0", "0", "0"},
    {"button_key_ok", 2, 3, 2, KeyAction::Ok, nullptr, nullptr, nullptr},
};

// Letters with a one-shot shift, digits, and a page of the 32 printable
// symbols in place of the letters; what a password or a network name may
// hold can all be typed.
constexpr Key letter_keys[] = {
    {"button_key_1", 0, 0, 1, KeyAction::Text, "1", "1", "!"},
    {"button_key_2", 1, 0, 1, KeyAction::Text, "2", "2", "@"},
    {"button_key_3", 2, 0, 1, KeyAction::Text, "3", "3", "#"},
    {"button_key_4", 3, 0, 1, KeyAction::Text, "4", "4", "$"},
    {"button_key_5", 4, 0, 1, KeyAction::Text, "5", "5", "%"},
    {"button_key_6", 5, 0, 1, KeyAction::Text, "6", "6", "^"},
    {"button_key_7", 6, 0, 1, KeyAction::Text, "7", "7", "&"},
    {"button_key_8", 7, 0, 1, KeyAction::Text, "8", "8", "*"},
    {"button_key_9", 8, 0, 1, KeyAction::Text, "9", "9", "("},
    {"button_key_0", 9, 0, 1, KeyAction::Text, "0", "0", ")"},
    {"button_key_q", 0, 1, 1, KeyAction::Text, "q", "Q", "`"},
    {"button_key_w", 1, 1, 1, KeyAction::Text, "w", "W", "~"},
    {"button_key_e", 2, 1, 1, KeyAction::Text, "e", "E", "-"},
    {"button_key_r", 3, 1, 1, KeyAction::Text, "r", "R", "_"},
    {"button_key_t", 4, 1, 1, KeyAction::Text, "t", "T", "="},
    {"button_key_y", 5, 1, 1, KeyAction::Text, "y", "Y", "+"},
    {"button_key_u", 6, 1, 1, KeyAction::Text, "u", "U", "["},
    {"button_key_i", 7, 1, 1, KeyAction::Text, "i", "I", "]"},
    {"button_key_o", 8, 1, 1, KeyAction::Text, "o", "O", "{"},
    {"button_key_p", 9, 1, 1, KeyAction::Text, "p", "P", "}"},
    {"button_key_a", 0, 2, 1, KeyAction::Text, "a", "A", "\\"},
    {"button_key_s", 1, 2, 1, KeyAction::Text, "s", "S", "|"},
    {"button_key_d", 2, 2, 1, KeyAction::Text, "d", "D", ";"},
    {"button_key_f", 3, 2, 1, KeyAction::Text, "f", "F", ":"},
    {"button_key_g", 4, 2, 1, KeyAction::Text, "g", "G", "'"},
    {"button_key_h", 5, 2, 1, KeyAction::Text, "h", "H", "\""},
    {"button_key_j", 6, 2, 1, KeyAction::Text, "j", "J", ","},
    {"button_key_k", 7, 2, 1, KeyAction::Text, "k", "K", "."},
    {"button_key_l", 8, 2, 1, KeyAction::Text, "l", "L", "<"},
    {"button_key_minus", 9, 2, 1, KeyAction::Text, "-", "_", ">"},
    {"button_key_shift", 0, 3, 1, KeyAction::Shift, nullptr, nullptr, nullptr},
    {"button_key_z", 1, 3, 1, KeyAction::Text, "z", "Z", "/"},
    {"button_key_x", 2, 3, 1, KeyAction::Text, "x", "X", "?"},
    {"button_key_c", 3, 3, 1, KeyAction::Text, "c", "C", ""},
    {"button_key_v", 4, 3, 1, KeyAction::Text, "v", "V", ""},
    {"button_key_b", 5, 3, 1, KeyAction::Text, "b", "B", ""},
    {"button_key_n", 6, 3, 1, KeyAction::Text, "n", "N", ""},
    {"button_key_m", 7, 3, 1, KeyAction::Text, "m", "M", ""},
    {"button_key_period", 8, 3, 1, KeyAction::Text, ".", ".", ""},
    {"button_key_at", 9, 3, 1, KeyAction::Text, "@", "@", ""},
    {"button_key_symbols", 0, 4, 1, KeyAction::Symbols, nullptr, nullptr, nullptr},
    {"button_key_space", 1, 4, 4, KeyAction::Text, " ", " ", " "},
    {"button_key_erase", 5, 4, 2, KeyAction::Erase, nullptr, nullptr, nullptr},
    {"button_key_ok", 7, 4, 2, KeyAction::Ok, nullptr, nullptr, nullptr},
    {"button_key_close", 9, 4, 1, KeyAction::Close, nullptr, nullptr, nullptr},
};

struct Panel {
    GtkWidget* window = nullptr;
    std::span<const Key> keys;
};

Panel panels[2];
std::vector<KeyboardTarget> targets;

const KeyboardTarget* target = nullptr; // the entry typed into, while a panel shows
Panel* shown = nullptr;
Mode mode = Mode::Lower;
bool secret = false; // the entry hides what it holds

Panel& panel_of(KeyboardPad pad) {
    return panels[pad == KeyboardPad::Numbers ? 0 : 1];
}

GtkWidget* target_entry(const KeyboardTarget& t) {
    return *t.screen ? widget_find(*t.screen, t.entry) : nullptr;
}

const char* key_text(const Key& k) {
    switch (mode) {
    case Mode::Lower:
        return k.lower;
    case Mode::Upper:
        return k.upper;
    case Mode::Symbols:
        return k.symbol;
    }
    return k.lower;
}

std::string key_caption(const Key& k) {
    switch (k.action) {
    case KeyAction::Text: {
        const char* t = key_text(k);
        return std::strcmp(t, " ") == 0 ? "\u2423" : t; // open box for the space
    }
    case KeyAction::Shift:
        return "\u21e7";
    case KeyAction::Symbols:
        return mode == Mode::Symbols ? "abc" : "#+=";
    case KeyAction::Erase:
        return "\u232b";
    case KeyAction::Ok:
        // TRANSLATORS: the key of the on-screen keyboard that finishes the
        // entry, as Enter does; a key of 98 x 48 px.
        return _("OK");
    case KeyAction::Close:
        return "\u2715";
    }
    return {};
}

void captions_update(const Panel& p) {
    for (const Key& k : p.keys) {
        GtkWidget* b = widget_find(p.window, k.name);
        if (!b)
            continue;
        gtk_button_set_label(GTK_BUTTON(b), key_caption(k).c_str());
        bool on = true;
        if (k.action == KeyAction::Text)
            on = *key_text(k) != '\0';
        else if (k.action == KeyAction::Shift)
            on = mode != Mode::Symbols;
        gtk_widget_set_sensitive(b, on);
    }
}

void mode_set(Mode m) {
    mode = m;
    if (shown)
        captions_update(*shown);
}

void panel_hide() {
    if (shown)
        gtk_widget_hide(shown->window);
    shown = nullptr;
    target = nullptr;
}

// The entry takes keys: shown, sensitive and editable.
bool entry_usable(GtkWidget* e) {
    return e && GTK_WIDGET_VISIBLE(e) && GTK_WIDGET_IS_SENSITIVE(e) &&
           gtk_editable_get_editable(GTK_EDITABLE(e));
}

bool rect_of(GtkWidget* screen, GtkWidget* w, PanelRect& r) {
    if (!w || !GTK_WIDGET_VISIBLE(w))
        return false;
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(w, screen, 0, 0, &x, &y))
        return false;
    r = {x, y, w->allocation.width, w->allocation.height};
    return true;
}

// The panel keeps clear of the entry, the button that finishes it, Back and
// Home; of the prompt and the screen's other entries where there is room.
void panel_move(const Panel& p, const KeyboardTarget& t, GtkWidget* entry) {
    GtkWidget* screen = *t.screen;
    std::vector<PanelRect> must, rather;
    PanelRect near{};
    rect_of(screen, entry, near);
    must.push_back(near);
    for (const char* name : {t.finish, "button_back", "button_home"})
        if (PanelRect r; name && rect_of(screen, widget_find(screen, name), r))
            must.push_back(r);
    if (PanelRect r; rect_of(screen, widget_find(screen, "fixed_dlg_label"), r))
        rather.push_back(r);
    for (const KeyboardTarget& other : targets)
        if (PanelRect r;
            &other != &t && *other.screen == screen && rect_of(screen, target_entry(other), r))
            rather.push_back(r);

    GtkRequisition size;
    gtk_widget_size_request(p.window, &size);
    const PanelRect area{0, 0, screen->allocation.width, screen->allocation.height};
    const PanelRect place = panel_place(area, size.width, size.height, must, rather, near)
                                .value_or(PanelRect{0, area.h - size.height});
    int ox = 0, oy = 0;
    if (screen->window)
        gdk_window_get_origin(screen->window, &ox, &oy);
    gtk_window_move(GTK_WINDOW(p.window), ox + place.x, oy + place.y);
}

void panel_show_for(const KeyboardTarget& t) {
    GtkWidget* entry = target_entry(t);
    if (!entry_usable(entry))
        return;
    Panel& p = panel_of(t.pad);
    if (shown && shown != &p)
        gtk_widget_hide(shown->window);
    target = &t;
    shown = &p;
    secret = !gtk_entry_get_visibility(GTK_ENTRY(entry));
    mode_set(Mode::Lower);
    panel_move(p, t, entry);
    gtk_widget_show(p.window);
    gdk_window_raise(p.window->window);
}

// Typed as a key would: a selection is replaced, the text goes in at the
// cursor through the entry's own signals (its limits, its handlers).
void type_text(GtkWidget* e, const char* text) {
    GtkEditable* ed = GTK_EDITABLE(e);
    gtk_editable_delete_selection(ed);
    gint pos = gtk_editable_get_position(ed);
    gtk_editable_insert_text(ed, text, static_cast<gint>(std::strlen(text)), &pos);
    gtk_editable_set_position(ed, pos);
}

// As BackSpace: the selection, else the one character before the cursor.
void erase_back(GtkWidget* e) {
    GtkEditable* ed = GTK_EDITABLE(e);
    if (gtk_editable_get_selection_bounds(ed, nullptr, nullptr)) {
        gtk_editable_delete_selection(ed);
        return;
    }
    if (const gint pos = gtk_editable_get_position(ed); pos > 0)
        gtk_editable_delete_text(ed, pos - 1, pos);
}

void key_clicked(GtkButton*, gpointer data) {
    const Key& k = *static_cast<const Key*>(data);
    GtkWidget* e = target ? target_entry(*target) : nullptr;
    switch (k.action) {
    case KeyAction::Shift:
        mode_set(mode == Mode::Upper ? Mode::Lower : Mode::Upper);
        return;
    case KeyAction::Symbols:
        mode_set(mode == Mode::Symbols ? Mode::Lower : Mode::Symbols);
        return;
    case KeyAction::Close:
        panel_hide();
        return;
    default:
        break;
    }
    if (!entry_usable(e))
        return;
    switch (k.action) {
    case KeyAction::Text:
        type_text(e, key_text(k));
        if (mode == Mode::Upper)
            mode_set(Mode::Lower);
        break;
    case KeyAction::Erase:
        erase_back(e);
        break;
    case KeyAction::Ok:
        // What Enter does; it may change the screen, and with it the panel.
        gtk_widget_activate(e);
        break;
    default:
        break;
    }
}

// On a hidden entry no key shows itself pressed or lit: on a touch display
// the pointer stays on the last key touched, which would show it.
void key_state_changed(GtkWidget* key, GtkStateType, gpointer) {
    const auto s = static_cast<GtkStateType>(GTK_WIDGET_STATE(key));
    if (secret && (s == GTK_STATE_PRELIGHT || s == GTK_STATE_ACTIVE))
        gtk_widget_set_state(key, GTK_STATE_NORMAL);
}

gboolean entry_pressed(GtkWidget*, GdkEventButton*, gpointer data) {
    panel_show_for(*static_cast<const KeyboardTarget*>(data));
    return FALSE; // the entry still places its cursor and takes the focus
}

void entry_state_changed(GtkWidget* entry, GtkStateType, gpointer data) {
    if (target == data && !GTK_WIDGET_IS_SENSITIVE(entry))
        panel_hide();
}

GtkWidget* panel_build(const char* name, const char* title, const char* top,
                       std::span<const Key> keys, int cols, int rows) {
    std::vector<WidgetRow> layout;
    for (const Key& k : keys)
        layout.push_back(button_row(k.name, MARGIN + k.col * (KEY + GAP),
                                    MARGIN + k.row * (KEY + GAP), k.cols * KEY + (k.cols - 1) * GAP,
                                    KEY, nullptr));
    const int w = panel_side(cols), h = panel_side(rows);
    GtkWidget* window = screen_build({.name = name,
                                      .title = title,
                                      .width = w,
                                      .height = h,
                                      .popup = true,
                                      .top_name = top,
                                      .top_width = w,
                                      .top_height = h,
                                      .rows = layout});
    // The panel answers touches even while a modal screen holds the
    // toolkit's grab: a window group of its own has a grab of its own.
    gtk_window_group_add_window(GObjectRef<GtkWindowGroup>(gtk_window_group_new()).get(),
                                GTK_WINDOW(window));
    for (const Key& k : keys) {
        GtkWidget* b = widget_find(window, k.name);
        if (!b)
            continue;
        // The focus stays in the entry's screen; a key never holds it.
        GTK_WIDGET_UNSET_FLAGS(b, GTK_CAN_FOCUS);
        g_signal_connect(b, "clicked", G_CALLBACK(key_clicked), const_cast<Key*>(&k));
        g_signal_connect(b, "state-changed", G_CALLBACK(key_state_changed), nullptr);
    }
    return window;
}

} // namespace

void keyboard_setup(std::span<const KeyboardTarget> list) {
    targets.assign(list.begin(), list.end());
    mode = Mode::Lower;
    panels[0] = {panel_build("window_numpad",
                             // TRANSLATORS: window title of the on-screen number pad
                             // (not shown: the box has no window manager).
                             N_("number pad"), "fixed_numpad", number_keys, 4, 4),
                 number_keys};
    panels[1] = {panel_build("window_keyboard",
                             // TRANSLATORS: window title of the on-screen keyboard (not
                             // shown: the box has no window manager).
                             N_("keyboard"), "fixed_keyboard", letter_keys, 10, 5),
                 letter_keys};
    for (Panel& p : panels)
        captions_update(p);
    for (const KeyboardTarget& t : targets) {
        if (GtkWidget* e = target_entry(t)) {
            g_signal_connect(e, "button-press-event", G_CALLBACK(entry_pressed),
                             const_cast<KeyboardTarget*>(&t));
            g_signal_connect(e, "state-changed", G_CALLBACK(entry_state_changed),
                             const_cast<KeyboardTarget*>(&t));
        }
    }
}

void keyboard_screen_shown(GtkWidget* screen) {
    if (!panels[0].window)
        return;
    panel_hide();
    GtkWidget* focus = screen ? GTK_WINDOW(screen)->focus_widget : nullptr;
    for (const KeyboardTarget& t : targets)
        if (*t.screen == screen && focus && target_entry(t) == focus) {
            panel_show_for(t);
            return;
        }
}

GtkWidget* keyboard_panel(KeyboardPad pad) {
    return panel_of(pad).window;
}

GtkWidget* keyboard_entry() {
    return target ? target_entry(*target) : nullptr;
}
