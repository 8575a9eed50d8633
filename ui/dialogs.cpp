#include "ui/dialogs.h"

#include "device/i18n.h"
#include "device/text.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

#include <gdk/gdkkeysyms.h>

#include <initializer_list>
#include <string>

int confirm_answer = 0;

namespace {

// The dialogs' texts, at most 1023 bytes each, cut at a character boundary.
constexpr std::size_t TEXT_SIZE = 1024;
std::string error_text;
std::string info_text;
std::string check_text;

void error_ok_clicked() {
    screen_back();
}
void info_ok_clicked() {
    gtk_main_quit();
}
void check_ok_clicked() {
    confirm_answer = 1;
    gtk_main_quit();
}
void check_cancel_clicked() {
    confirm_answer = 0;
    gtk_main_quit();
}

constexpr const char* placeholder_text = "label";

// The text of a dialog: a wrapping label in a fixed box of 250 x 88.
constexpr WidgetRow text_box_row(int x, int y) {
    return {"fixed_dlg_label", WidgetKind::Fixed, nullptr, x, y, 250, 88};
}
constexpr WidgetRow text_row(const char* name) {
    return {name, WidgetKind::Label, "fixed_dlg_label", 0, 0, 250, 88, placeholder_text,
            0,    label_wrap_top};
}

// The modal dialogs are answered by their own buttons only.
void navigation_off(GtkWidget* dialog) {
    for (const char* name : {"button_back", "button_home"})
        widget_set_sensitive(dialog, name, false);
}

// No button of a dialog takes the keyboard focus: none of them can be
// pressed by a key that merely reaches the focus, and Tab has nowhere to go.
void buttons_unfocusable(GtkWidget* dialog, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (GtkWidget* button = widget_by_name(dialog, name))
            GTK_WIDGET_UNSET_FLAGS(button, GTK_CAN_FOCUS);
}

} // namespace

GtkWidget* error_dialog_build() {
    static const WidgetRow rows[] = {
        back_button_row(screen_back),
        button_row("button_dlg_ok", 328, 388, 141, 58, error_ok_clicked),
        title_box_row(),
        title_picture_row(),
        home_button_row(screen_home),
        background_row(),
        picture_row("pixmap_dialog", nullptr, 192, 224, 419, 249),
        text_box_row(270, 296),
        text_row("label_error_message"),
    };
    GtkWidget* w = screen_build({.name = "window_error_message",
                                 // TRANSLATORS: window title of the error dialog (not
                                 // shown: the box has no window manager).
                                 .title = N_("error message window"),
                                 .navigation_keys = true,
                                 .top_name = "fixed_error_message",
                                 .rows = rows});
    buttons_unfocusable(w, {"button_back", "button_dlg_ok", "button_home"});
    return w;
}

GtkWidget* check_dialog_build() {
    static const WidgetRow rows[] = {
        button_row("button_check_ok", 240, 388, 141, 58, check_ok_clicked),
        button_row("button_check_cancel", 416, 388, 141, 58, check_cancel_clicked, GDK_Escape),
        background_row(),
        back_button_row(screen_back),
        title_box_row(),
        title_picture_row(),
        home_button_row(screen_home),
        picture_row("pixmap_dialog", nullptr, 184, 224, 419, 249),
        text_box_row(270, 296),
        text_row("label_check_message"),
    };
    GtkWidget* w = screen_build({.name = "window_check_message",
                                 // TRANSLATORS: window title of the confirmation dialog
                                 // (not shown: the box has no window manager).
                                 .title = N_("check message window"),
                                 .accelerators = true,
                                 .top_name = "fixed_check_message",
                                 .rows = rows});
    navigation_off(w);
    buttons_unfocusable(w,
                        {"button_check_ok", "button_check_cancel", "button_back", "button_home"});
    return w;
}

GtkWidget* info_dialog_build() {
    static const WidgetRow rows[] = {
        back_button_row(screen_back),
        button_row("button_dlg_ok", 328, 388, 141, 58, info_ok_clicked),
        title_box_row("fixed2"),
        title_picture_row("fixed2"),
        home_button_row(screen_home),
        background_row(),
        text_box_row(272, 296),
        text_row("label_info_message"),
        picture_row("pixmap_dialog", nullptr, 192, 224, 419, 249),
    };
    GtkWidget* w = screen_build({.name = "window_info_message",
                                 // TRANSLATORS: window title of the information dialog
                                 // (not shown: the box has no window manager).
                                 .title = N_("window_info_message"),
                                 .top_name = "fixed1",
                                 .rows = rows});
    navigation_off(w);
    buttons_unfocusable(w, {"button_back", "button_dlg_ok", "button_home"});
    return w;
}

void show_error_message(const char* text) {
    error_text = utf8_cut(text, TEXT_SIZE);
    screen_show(window_error_message);
}

void show_info_message(const char* text) {
    info_text = utf8_cut(text, TEXT_SIZE);
    screen_show(window_info_message);
}

void ask_confirmation(const char* question) {
    check_text = utf8_cut(question, TEXT_SIZE);
    screen_show(window_check_message);
}

void confirmation_buttons_disable() {
    widget_set_sensitive(window_check_message, "button_check_ok", false);
    widget_set_sensitive(window_check_message, "button_check_cancel", false);
}

void confirmation_show_in_process() {
    // TRANSLATORS: replaces the question of the confirmation dialog while
    // the confirmed work runs.
    label_set(window_check_message, "label_check_message", _("In process..."));
    flush_events();
}

void error_dialog_prepare() {
    label_set(window_error_message, "label_error_message", error_text);
}

void info_dialog_prepare() {
    label_set(window_info_message, "label_info_message", info_text);
    widget_set_sensitive(window_info_message, "button_dlg_ok", true);
}

void check_dialog_prepare() {
    label_set(window_check_message, "label_check_message", check_text);
    widget_set_sensitive(window_check_message, "button_check_ok", true);
    widget_set_sensitive(window_check_message, "button_check_cancel", true);
}
