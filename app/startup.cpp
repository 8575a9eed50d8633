#include "app/startup.h"

#include "app/dialogs.h"
#include "app/main_screen.h"
#include "app/navigation.h"
#include "app/recipe.h"
#include "device/box.h"
#include "device/command.h"
#include "device/i18n.h"
#include "netconfig/netconfig.h"
#include "remote/remote.h"
#include "slides/slides.h"

#include <cstdio>
#include <string>
#include <unistd.h>

bool second_interface_present = false;
bool use_default_password = false;

namespace {

constexpr const char* style_files[] = {
    "gtkrc_label",         "gtkrc_fixed",          "gtkrc_button",         "gtkrc_button_home",
    "gtkrc_button_back",   "gtkrc_button_ok",      "gtkrc_button_cancel",  "gtkrc_button_remo",
    "gtkrc_button_connect", "gtkrc_button_add",    "gtkrc_button_remo_add", "gtkrc_button_del",
    "gtkrc_button_del_all", "gtkrc_button_search", "gtkrc_button_view",    "gtkrc_button_play",
    "gtkrc_button_delete", "gtkrc_button_config",  "gtkrc_checkbutton_use_dhcp", "gtkrc_rb_on",
    "gtkrc_rb_off",        "gtkrc_cb_autoplay",    "gtkrc_cb_shuffle",     "gtkrc_cb_repeat",
};

#define GIF "/var/.ap/bin/gif/"

// Start-up dresses the screens in this order; the configuration screen was
// dressed right after it was built.
struct Dress {
    GtkWidget** screen;
    const char* background;
    const char* dialog;
    const char* title;
};
const Dress dressing[] = {
    {&window_main, GIF "window_bg.gif", nullptr, GIF "title_main.gif"},
    {&window_remo, GIF "window_bg.gif", nullptr, GIF "title_remo.gif"},
    {&window_remo_add, GIF "window_bg.gif", nullptr, GIF "title_remo.gif"},
    {&window_password, GIF "window_bg.gif", GIF "dialog_enter.gif", GIF "title_main.gif"},
    {&window_view_local, GIF "window_bg.gif", nullptr, GIF "title_view.gif"},
    {&window_error_message, GIF "window_bg.gif", GIF "dialog_error.gif", GIF "title_main.gif"},
    {&window_info_message, GIF "window_bg.gif", GIF "dialog_info.gif", GIF "title_main.gif"},
    {&window_check_message, GIF "window_bg.gif", GIF "dialog_check.gif", GIF "title_main.gif"},
    {&window_search, GIF "window_bg.gif", GIF "dialog_enter.gif", GIF "title_main.gif"},
};

void build_screens() {
    window_main = main_screen_build();
    window_remo = remo_screen_build();
    window_remo_add = remo_add_screen_build();
    window_password = password_screen_build();
    window_view_local = view_local_screen_build(); // delay, shuffle and repeat start insensitive
    config_screen = config_screen_build(second_interface_present);
    skin_set_background(config_screen, second_interface_present ? GIF "window_config_200.gif"
                                                                : GIF "window_config.gif");
    skin_set_title(config_screen, GIF "title_config.gif");
    window_graphic = graphic_screen_build();
    window_error_message = error_dialog_build();
    window_info_message = info_dialog_build();
    for (const char* name : {"button_back", "button_home"})
        widget_set_sensitive(window_info_message, name, false);
    window_check_message = check_dialog_build();
    for (const char* name : {"button_back", "button_home"})
        widget_set_sensitive(window_check_message, name, false);
    window_search = search_screen_build();

    screen_hooks = {
        .main = status_refresh,
        .remo = remote_list_refresh,
        .remo_add = remo_add_refresh,
        .config = config_screen_prepare,
        .view_local = prepare_local_view,
        .password = password_prepare,
        .error = error_dialog_prepare,
        .info = info_dialog_prepare,
        .check = check_dialog_prepare,
        .search = search_prepare,
    };
    backspace_view_local = click_delete_if_enabled;
    backspace_remo = remo_delete_if_enabled;
}

void dress_screens() {
    for (const Dress& d : dressing) {
        skin_set_background(*d.screen, d.background);
        if (d.dialog)
            skin_set_picture(widget_by_name(*d.screen, "pixmap_dialog"), d.dialog);
        skin_set_title(*d.screen, d.title);
    }
}

void prepare_working_dir() {
    command_status("mkdir -p " + box::cmd_path(working_dir));
    if (chdir(box::fs(working_dir).c_str()) != 0)
        std::printf("Can't open dir\n");
    command_status("touch " + box::cmd_path("/tmp/.ombrix/remo_list"));
}

} // namespace

void startup(int* argc, char*** argv) {
    // The console traces must appear as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    bindtextdomain(OMBRIX_DOMAIN, box::fs(OMBRIX_LOCALEDIR).c_str());
    bind_textdomain_codeset(OMBRIX_DOMAIN, "UTF-8");
    textdomain(OMBRIX_DOMAIN);

    gtk_set_locale();
    gtk_init(argc, argv);

    second_interface_present = command_status("cat " + box::cmd_path("/proc/net/dev") + " | grep eth1") == 0;
    use_default_password =
        command_status("test -f " + box::cmd_path("/etc/sysconfig/USE_DEFAULT_PASSWORD")) == 0;
    command_status(box::cmd_path("/var/.ap/bin/remolist") + " 2>&1 > /dev/null");

    for (const char* name : style_files)
        gtk_rc_parse(box::fs(std::string("/var/.ap/bin/gtkrc/") + name).c_str());

    {
        SkinSession skin;
        build_screens();
        dress_screens();
    }

    gtk_widget_show(window_main);
    current_screen = window_main;
    status_refresh();
    prepare_working_dir();
    g_timeout_add(10000, status_timer_tick, nullptr);
    local_tree_setup();
}

int ombrix_main(int argc, char** argv) {
    startup(&argc, &argv);
    gtk_main();
    return 0;
}
