// The full-screen slideshow player.
#include "slides/player.h"

#include "device/i18n.h"
#include "device/memory.h"
#include "device/text.h"
#include "device/trace.h"
#include "media/image.h"
#include "slides/local_view.h"
#include "slides/project_store.h"
#include "slides/slides.h"
#include "ui/dialogs.h"
#include "ui/handle.h"
#include "ui/navigation.h"
#include "ui/recipe.h"
#include "ui/registry.h"

#include <gdk/gdkkeysyms.h>

#include <optional>
#include <string>

guint advance_timer = 0;

namespace {

std::string slide_path;

// The auto-advance timer has one owner: arm_advance_timer and
// cancel_advance_timer, and advance_tick when the timeout ends by itself.
void cancel_advance_timer() {
    if (advance_timer) {
        g_source_remove(advance_timer);
        advance_timer = 0;
    }
}

gboolean advance_tick(gpointer) {
    guint self = advance_timer;
    bool keep = slide_next();
    // slide_next may have cancelled this timeout (an end, an error) or armed
    // a fresh one (an end with repeat): then this source is finished either way.
    if (advance_timer != self)
        return FALSE;
    if (!keep)
        advance_timer = 0;
    return keep;
}

void arm_advance_timer() {
    cancel_advance_timer();
    advance_timer = g_timeout_add(guint(delay_seconds) * 1000u, advance_tick, nullptr);
}

void project_data_error() {
    cancel_advance_timer();
    show_error_message("Project data error.\n");
    screen_previous_set(window_view_local);
}

// The steps both ways of starting share.
bool show_start() {
    bool listed = build_play_list(shuffle_on);
    if (autoplay_on)
        arm_advance_timer();
    if (!listed) {
        project_data_error();
        return false;
    }
    return true;
}

const char* position_name() {
    return static_cast<const char*>(play_position->data);
}

// 0 shown, 1 load failed (reported), -1 no current slide.
int show_current_slide() {
    flush_events();
    if (!play_position)
        return -1;
    trace("load image %s/slides/%s\n", project_dir.c_str(), position_name());
    // A slide whose path does not fit is not loaded, like a missing one.
    std::optional<std::string> path =
        path_format(STORE_TEXT_SIZE, "%s/slides/%s", project_dir.c_str(), position_name());
    slide_path = path.value_or("");
    GObjectRef<GdkPixmap> pixmap(
        path ? image_pixmap_load(slide_path.c_str(), GRAPHIC_WIDTH, GRAPHIC_HEIGHT) : nullptr);
    trace("-%s-\n", slide_path.c_str());
    if (!pixmap) {
        trace_line("load pixmap failed...");
        project_data_error();
        return 1;
    }
    // The widget takes its own reference and releases the previous slide's.
    if (GtkWidget* picture = widget_by_name(window_graphic, "pixmap_graphic"))
        gtk_pixmap_set(GTK_PIXMAP(picture), pixmap.get(), nullptr);
    pixmap.reset();
    memory_give_back(); // the decoded picture is freed
    return 0;
}

void slide_previous() {
    trace_line("previous");
    if (!current_play_list) {
        project_data_error();
        return;
    }
    if (!play_position_back())
        return; // no wrap-around at the start
    show_current_slide();
}

void slide_jump(const char* label, void (*move)()) {
    trace_line("%s", label);
    if (!current_play_list) {
        project_data_error();
        return;
    }
    move();
    trace("%s/%s", project_dir.c_str(), position_name());
    show_current_slide();
}

void slide_last() {
    slide_jump("last", play_position_last);
}

// The step past the last slide.
void slideshow_end() {
    cancel_advance_timer();
    if (repeat_on)
        play_from_start();
    else
        screen_show(window_view_local);
}

void slideshow_stop() {
    cancel_advance_timer();
    screen_show(window_view_local);
}

gboolean slideshow_key_press(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->state & GDK_CONTROL_MASK)
        return FALSE;
    switch (event->keyval) {
    case GDK_space:
    case GDK_Down:
    case GDK_Page_Down:
    case GDK_KP_Page_Down:
        slide_next();
        break;
    case GDK_BackSpace:
    case GDK_Up:
    case GDK_Page_Up:
    case GDK_KP_Page_Up:
        slide_previous();
        break;
    case GDK_Home:
    case GDK_KP_Home:
        slide_first();
        break;
    case GDK_End:
    case GDK_KP_End:
        slide_last();
        break;
    case GDK_Escape:
    case GDK_F12:
        slideshow_stop();
        break;
    default:
        break;
    }
    return FALSE;
}

gboolean slideshow_button_press(GtkWidget*, GdkEventButton* event, gpointer) {
    if (event->type != GDK_BUTTON_PRESS)
        return FALSE;
    switch (event->button) {
    case 1:
        slide_next();
        break;
    case 2:
        slideshow_stop();
        break;
    case 3:
        slide_previous();
        break;
    default:
        break;
    }
    return FALSE;
}

gboolean key_no_effect(GtkWidget*, GdkEventKey*, gpointer) {
    return FALSE;
}

} // namespace

GtkWidget* graphic_screen_build() {
    static const WidgetRow rows[] = {
        picture_row("pixmap_graphic", "eventbox_graphic", 0, 0, 0, 0),
    };
    GtkWidget* w = screen_build({.name = "window_graphic",
                                 // TRANSLATORS: window title of the slideshow player (not
                                 // shown: the box has no window manager).
                                 .title = N_("window1"),
                                 .width = GRAPHIC_WIDTH,
                                 .height = GRAPHIC_HEIGHT,
                                 .top_name = "eventbox_graphic",
                                 .top_kind = WidgetKind::EventBox,
                                 .top_width = GRAPHIC_WIDTH,
                                 .top_height = GRAPHIC_HEIGHT,
                                 .rows = rows});
    // Centred, the window overhangs the screen equally on every side; GTK 2
    // would pull an oversize centred window to the screen's top left corner.
    GdkScreen* screen = gtk_window_get_screen(GTK_WINDOW(w));
    gtk_window_move(GTK_WINDOW(w), (gdk_screen_get_width(screen) - GRAPHIC_WIDTH) / 2,
                    (gdk_screen_get_height(screen) - GRAPHIC_HEIGHT) / 2);
    g_signal_connect(w, "key_press_event", G_CALLBACK(slideshow_key_press), nullptr);
    if (GtkWidget* box = widget_by_name(w, "eventbox_graphic"))
        g_signal_connect(box, "button_press_event", G_CALLBACK(slideshow_button_press), nullptr);
    if (GtkWidget* picture = widget_by_name(w, "pixmap_graphic"))
        g_signal_connect(picture, "key_press_event", G_CALLBACK(key_no_effect), nullptr);
    return w;
}

bool play_from_start() {
    if (!show_start())
        return false;
    if (show_current_slide() != 0)
        return false;
    screen_show(window_graphic);
    return true;
}

bool play_from_slide(const char* name) {
    if (!show_start())
        return false;
    find_in_play_list(name);
    if (!play_position) {
        // The file no longer lists this slide: no show, and no timer left
        // running without a slide.
        cancel_advance_timer();
        return false;
    }
    if (show_current_slide() != 0)
        return false;
    screen_show(window_graphic);
    return true;
}

bool slide_next() {
    trace_line("next");
    if (!current_play_list)
        return false;
    // A show never steps from a missing position.
    if (!play_position)
        return false;
    if (!play_position_forward()) {
        slideshow_end();
        return false;
    }
    show_current_slide();
    return true;
}

void slide_first() {
    slide_jump("first", play_position_first);
}
