// Shared steps of the configuration screen tests.
#pragma once

#include "tests/support/kiosk.h"
#include "ui/navigation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Calls = std::vector<std::vector<std::string>>;

// The configuration screen as the administrator gate opens it after an
// accepted password: from the password screen.
inline void open_config_after_gate() {
    screen_show(window_password);
    screen_show(config_screen);
}

// The calls of the tools a save runs, in their order.
inline Calls save_calls(const SimBox& box) {
    static const std::set<std::string> tools = {"readonly", "mount", "c_str", "setconf", "reboot"};
    Calls out;
    for (auto& c : box.calls())
        if (tools.count(c[0]))
            out.push_back(c);
    return out;
}

// Presses save with the dialogs answered: the confirmation with `ok`, and
// the information dialog dismissed. Returns the question that was asked.
inline std::string press_save(Kiosk& k, bool ok) {
    std::string question;
    k.when_current(window_check_message, [&k, &question, ok] {
        question = k.text(window_check_message, "label_check_message");
        gtk_button_clicked(
            GTK_BUTTON(k.w(window_check_message, ok ? "button_check_ok" : "button_check_cancel")));
    });
    if (ok)
        k.dismiss_info();
    k.click(config_screen, "button_config_ok");
    return question;
}

// Test-name suffix of the two variants.
inline std::string variant_name(const ::testing::TestParamInfo<bool>& param) {
    return param.param ? "Wireless" : "Plain";
}

inline void set_static(Kiosk& k, const char* ip, const char* mask, const char* gateway,
                       const char* dns) {
    k.set_text(config_screen, "entry_ip", ip);
    k.set_text(config_screen, "entry_mask", mask);
    k.set_text(config_screen, "entry_gateway", gateway);
    k.set_text(config_screen, "entry_dns", dns);
}

inline bool active(Kiosk& k, const char* name) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(k.w(config_screen, name)));
}

inline void set_active(Kiosk& k, const char* name, bool on) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(k.w(config_screen, name)), on);
    k.pump();
}
