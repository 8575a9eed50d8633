/*
 * Builds the three message dialogs and feeds them their texts. A show function stores its text and
 * calls screen_show, which runs the dialog's prepare hook to copy the text into the label before
 * the window appears. For an error the caller then goes on at once, while the information and
 * confirmation dialogs hold it in a nested main loop that their OK or Cancel handler ends. The
 * answer to a question travels back through confirm_answer.
 */
#include "app/dialogs.h"

#include "app/navigation.h"
#include "app/recipe.h"
#include "device/i18n.h"
#include "device/trace.h"

#include <gdk/gdkkeysyms.h>

#include <string>

// 1 after OK, 0 after Cancel. The handlers set it before they end the nested loop, so the answer
// is in place when that loop returns to the caller of ask_confirmation.
int confirm_answer = 0;

namespace {

// The dialogs' texts, at most 1023 bytes each, cut at a character boundary.
constexpr std::size_t TEXT_SIZE = 1024;
// Kept here because the prepare hooks take no arguments: the show functions write these texts and
// the hooks read them.
std::string error_text;
std::string info_text;
std::string check_text;

// This dialog starts no nested loop, so a gtk_main_quit here would end the loop its caller runs
// in. screen_back goes to previous_screen instead.
void error_ok_clicked() { screen_back(); }
// Ends only the innermost loop. The dialog stays the current screen until the code after
// show_info_message shows another.
void info_ok_clicked() { gtk_main_quit(); }
void check_ok_clicked() {
    confirm_answer = 1;
    gtk_main_quit();
}
void check_cancel_clicked() {
    confirm_answer = 0;
    gtk_main_quit();
}

void set_label(GtkWidget* screen, const char* name, const std::string& text) {
    if (GtkWidget* label = widget_by_name(screen, name))
        gtk_label_set_text(GTK_LABEL(label), text.c_str());
}

constexpr const char* placeholder_text = "label";

} // namespace

GtkWidget* error_dialog_build() {
    // A parent's row comes before its child's, since the child finds it by name. The message area
    // spans x 270 to 520 and y 296 to 384, inside the dialog picture (x 192 to 611, y 224 to 473)
    // and just above the OK button at y 388.
    static const WidgetRow rows[] = {
        {"button_back", WidgetKind::Button, nullptr, 136, 130, 37, 37},
        {"button_dlg_ok", WidgetKind::Button, nullptr, 328, 388, 141, 58},
        {"fixed_title", WidgetKind::Fixed, nullptr, 400, 74, 320, 70},
        {"pixmap_title", WidgetKind::Picture, "fixed_title", 0, 0, 320, 70},
        {"button_home", WidgetKind::Button, nullptr, 192, 100, 72, 72},
        {"pixmap_bg", WidgetKind::Picture, nullptr, 0, 0, 0, 0},
        {"pixmap_dialog", WidgetKind::Picture, nullptr, 192, 224, 419, 249},
        {"fixed_dlg_label", WidgetKind::Fixed, nullptr, 270, 296, 250, 88},
        {"label_error_message", WidgetKind::Label, "fixed_dlg_label", 0, 0, 250, 88,
         placeholder_text, 0, label_wrap_top},
    };
    GtkWidget* w = screen_build({.name = "window_error_message",
                                 .title = N_("error message window"),
                                 .top_name = "fixed_error_message",
                                 .rows = rows});
    // Of the three dialogs only this one connects the key handler, so Escape leads to screen_back
    // just as OK does.
    g_signal_connect(w, "key_press_event", G_CALLBACK(screen_key_press), nullptr);
    clicked_connect(w, "button_back", screen_back);
    clicked_connect(w, "button_dlg_ok", error_ok_clicked);
    clicked_connect(w, "button_home", screen_home);
    screen_build_finish(w);
    return w;
}

GtkWidget* check_dialog_build() {
    static const WidgetRow rows[] = {
        {"button_check_ok", WidgetKind::Button, nullptr, 240, 388, 141, 58},
        {"button_check_cancel", WidgetKind::Button, nullptr, 416, 388, 141, 58, nullptr, GDK_Escape},
        {"pixmap_bg", WidgetKind::Picture, nullptr, 0, 0, 0, 0},
        {"button_back", WidgetKind::Button, nullptr, 136, 130, 37, 37},
        {"fixed_title", WidgetKind::Fixed, nullptr, 400, 74, 320, 70},
        {"pixmap_title", WidgetKind::Picture, "fixed_title", 0, 0, 320, 70},
        {"button_home", WidgetKind::Button, nullptr, 192, 100, 72, 72},
        {"pixmap_dialog", WidgetKind::Picture, nullptr, 184, 224, 419, 249},
        {"fixed_dlg_label", WidgetKind::Fixed, nullptr, 270, 296, 250, 88},
        {"label_check_message", WidgetKind::Label, "fixed_dlg_label", 0, 0, 250, 88,
         placeholder_text, 0, label_wrap_top},
    };
    // The accelerators flag is set for the Escape key of the Cancel row, which thus answers 0 like
    // a click; screen_build_finish attaches the group.
    GtkWidget* w = screen_build({.name = "window_check_message",
                                 .title = N_("check message window"),
                                 .accelerators = true,
                                 .top_name = "fixed_check_message",
                                 .rows = rows});
    clicked_connect(w, "button_check_ok", check_ok_clicked);
    clicked_connect(w, "button_check_cancel", check_cancel_clicked);
    clicked_connect(w, "button_back", screen_back);
    clicked_connect(w, "button_home", screen_home);
    screen_build_finish(w);
    return w;
}

GtkWidget* info_dialog_build() {
    static const WidgetRow rows[] = {
        {"button_back", WidgetKind::Button, nullptr, 136, 130, 37, 37},
        {"button_dlg_ok", WidgetKind::Button, nullptr, 328, 388, 141, 58},
        {"fixed2", WidgetKind::Fixed, nullptr, 400, 74, 320, 70},
        {"pixmap_title", WidgetKind::Picture, "fixed2", 0, 0, 320, 70},
        {"button_home", WidgetKind::Button, nullptr, 192, 100, 72, 72},
        {"pixmap_bg", WidgetKind::Picture, nullptr, 0, 0, 0, 0},
        {"fixed_dlg_label", WidgetKind::Fixed, nullptr, 272, 296, 250, 88},
        {"label_info_message", WidgetKind::Label, "fixed_dlg_label", 0, 0, 250, 88,
         placeholder_text, 0, label_wrap_top},
        {"pixmap_dialog", WidgetKind::Picture, nullptr, 192, 224, 419, 249},
    };
    GtkWidget* w = screen_build({.name = "window_info_message",
                                 .title = N_("window_info_message"),
                                 .top_name = "fixed1",
                                 .rows = rows});
    clicked_connect(w, "button_back", screen_back);
    clicked_connect(w, "button_dlg_ok", info_ok_clicked);
    clicked_connect(w, "button_home", screen_home);
    screen_build_finish(w);
    return w;
}

void show_error_message(const char* text) {
    // Stored first, because screen_show runs the hook that reads it.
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

// The dialog stays on display after its nested loop ends, so without this its buttons would still
// take clicks while the confirmed work runs.
void confirmation_buttons_disable() {
    widget_set_sensitive(window_check_message, "button_check_ok", false);
    widget_set_sensitive(window_check_message, "button_check_cancel", false);
}

// Changes only the label, not check_text. The events are flushed because work that follows without
// returning to the main loop would leave the new text undrawn.
void confirmation_show_in_process() {
    set_label(window_check_message, "label_check_message", _("In process..."));
    flush_events();
}

void error_dialog_prepare() { set_label(window_error_message, "label_error_message", error_text); }

void info_dialog_prepare() {
    set_label(window_info_message, "label_info_message", info_text);
    widget_set_sensitive(window_info_message, "button_dlg_ok", true);
}

void check_dialog_prepare() {
    set_label(window_check_message, "label_check_message", check_text);
    // Undoes confirmation_buttons_disable from an earlier question.
    widget_set_sensitive(window_check_message, "button_check_ok", true);
    widget_set_sensitive(window_check_message, "button_check_cancel", true);
}
