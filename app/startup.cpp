#include "app/startup.h"

#include "app/main_screen.h"
#include "device/box.h"
#include "device/box_facts.h"
#include "device/command.h"
#include "device/i18n.h"
#include "device/memory.h"
#include "device/trace.h"
#include "media/shared_upload.h"
#include "media/xpm.h"
#include "netconfig/netconfig.h"
#include "remote/remote.h"
#include "slides/slides.h"
#include "ui/dialogs.h"
#include "ui/input_guard.h"
#include "ui/keyboard.h"
#include "ui/navigation.h"

#include <gtk/gtk.h>

#include <string>
#include <unistd.h>

namespace {

constexpr const char* style_files[] = {
    "gtkrc_label",
    "gtkrc_fixed",
    "gtkrc_button",
    "gtkrc_button_home",
    "gtkrc_button_back",
    "gtkrc_button_ok",
    "gtkrc_button_cancel",
    "gtkrc_button_remo",
    "gtkrc_button_connect",
    "gtkrc_button_add",
    "gtkrc_button_remo_add",
    "gtkrc_button_del",
    "gtkrc_button_del_all",
    "gtkrc_button_search",
    "gtkrc_button_view",
    "gtkrc_button_play",
    "gtkrc_button_delete",
    "gtkrc_button_config",
    "gtkrc_checkbutton_use_dhcp",
    "gtkrc_rb_on",
    "gtkrc_rb_off",
    "gtkrc_cb_autoplay",
    "gtkrc_cb_shuffle",
    "gtkrc_cb_repeat",
};

#define GIF "/var/.ap/bin/gif/"
constexpr const char* BG = GIF "window_bg.gif";
constexpr const char* TITLE = GIF "title_main.gif";

// Every screen of the kiosk, in the order start-up builds them. The skin
// dresses them in the same order afterwards, except the configuration
// screen, dressed as soon as it is built; the player has no skin.
void build_screens() {
    const ScreenEntry screens[] = {
        {.handle = &window_main,
         .build = main_screen_build,
         .prepare = status_refresh,
         .background = BG,
         .title = TITLE,
         .back = &window_main},
        {.handle = &window_remo,
         .build = remo_screen_build,
         .prepare = remote_list_refresh,
         .background = BG,
         .title = GIF "title_remo.gif",
         .back = &window_main,
         .backspace = remo_delete_if_enabled},
        {.handle = &window_remo_add,
         .build = remo_add_screen_build,
         .prepare = remo_add_refresh,
         .background = BG,
         .title = GIF "title_remo.gif",
         .back = &window_remo},
        {.handle = &window_password,
         .build = password_screen_build,
         .prepare = password_prepare,
         .background = BG,
         .dialog = GIF "dialog_enter.gif",
         .title = TITLE},
        {.handle = &window_view_local,
         .build = view_local_screen_build,
         .prepare = prepare_local_view,
         .background = BG,
         .title = GIF "title_view.gif",
         .back = &window_main,
         .backspace = click_delete_if_enabled},
        {.handle = &config_screen,
         .build = config_screen_build,
         .prepare = config_screen_prepare,
         .background =
             second_interface_present ? GIF "window_config_200.gif" : GIF "window_config.gif",
         .title = GIF "title_config.gif",
         .dress_at_build = true,
         .back = &window_main},
        {.handle = &window_graphic, .build = graphic_screen_build},
        {.handle = &window_error_message,
         .build = error_dialog_build,
         .prepare = error_dialog_prepare,
         .background = BG,
         .dialog = GIF "dialog_error.gif",
         .title = TITLE},
        {.handle = &window_info_message,
         .build = info_dialog_build,
         .prepare = info_dialog_prepare,
         .background = BG,
         .dialog = GIF "dialog_info.gif",
         .title = TITLE},
        {.handle = &window_check_message,
         .build = check_dialog_build,
         .prepare = check_dialog_prepare,
         .background = BG,
         .dialog = GIF "dialog_check.gif",
         .title = TITLE},
        {.handle = &window_search,
         .build = search_screen_build,
         .prepare = search_prepare,
         .background = BG,
         .dialog = GIF "dialog_enter.gif",
         .title = TITLE,
         .back = &window_remo},
    };
    screens_build(screens);
}

// The entries that the on-screen keyboard types into, with the button that
// finishes each. The host name is shown, never edited, so it takes no keys.
void keyboard_build() {
    static const KeyboardTarget with_wireless[] = {
        {&window_password, "entry_password", KeyboardPad::Letters, "button_password_ok"},
        {&window_search, "entry_search", KeyboardPad::Numbers, "button_search_ok"},
        {&config_screen, "entry_ip", KeyboardPad::Numbers, "button_config_ok"},
        {&config_screen, "entry_mask", KeyboardPad::Numbers, "button_config_ok"},
        {&config_screen, "entry_gateway", KeyboardPad::Numbers, "button_config_ok"},
        {&config_screen, "entry_dns", KeyboardPad::Numbers, "button_config_ok"},
        {&config_screen, "entry_essid", KeyboardPad::Letters, "button_config_ok"},
    };
    std::span<const KeyboardTarget> targets = with_wireless;
    // Without the second interface the configuration has no ESSID.
    keyboard_setup(second_interface_present ? targets : targets.first(targets.size() - 1));
}

void prepare_working_dir() {
    command_status("mkdir -p " + box::cmd_path(working_dir));
    if (chdir(box::fs(working_dir).c_str()) != 0)
        trace("Can't open dir\n");
    command_status("touch " + box::cmd_path("/tmp/.ombrix/remo_list"));
}

} // namespace

void startup(int* argc, char*** argv) {
    // The console traces must appear as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    memory_reuse_freed_blocks();

    bindtextdomain(OMBRIX_DOMAIN, box::fs(OMBRIX_LOCALEDIR).c_str());
    bind_textdomain_codeset(OMBRIX_DOMAIN, "UTF-8");
    textdomain(OMBRIX_DOMAIN);

    gtk_set_locale();
    gtk_init(argc, argv);
    input_guard_install();
    // Pango reads the font configuration on a thread of its own from the
    // moment the font map exists. Made now, that runs while the box commands
    // below run, instead of holding up the first screen that measures text.
    pango_cairo_font_map_get_default();

    box_facts_detect();
    command_status(box::cmd_path("/var/.ap/bin/remolist") + " 2>&1 > /dev/null");

    for (const char* name : style_files)
        gtk_rc_parse(box::fs(std::string("/var/.ap/bin/gtkrc/") + name).c_str());

    build_screens();
    if (onscreen_keyboard)
        keyboard_build();

    screen_first_show(window_main);
    status_refresh();
    prepare_working_dir();
    status_timer_start();
    local_tree_setup();
    // The skin's decoded pictures are freed: their pages go back, and from
    // now on each slide's buffers are unmapped as soon as they are freed.
    memory_give_back();
    memory_map_large_blocks();
}

int ombrix_main(int argc, char** argv) {
    // For the program's run: the lists' rows share their icons, and slides
    // go to the X server through shared memory.
    IconSession icons;
    UploadSession uploads;
    startup(&argc, &argv);
    gtk_main();
    return 0;
}
