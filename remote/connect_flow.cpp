// The connect flow shared by the list, search and password screens.
#include "remote/remote.h"
#include "remote/remote_screens.h"
#include "remote/remote_tool.h"

#include "device/box_facts.h"
#include "device/i18n.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

// The host by value: the caller may pass pending_host itself, which
// pending_host_set overwrites and the list's refresh changes before "-d".
// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy is the point
void remote_connect(std::string host, bool typed_given) {
    int status = remote_password_check(host, typed_given);
    pending_host_set(host);
    if (status != 0) {
        label_set(window_password, "label_passwd", _("Please enter password"));
        screen_show(window_password);
        return;
    }
    status = remote_session_start(host);
    screen_show(window_remo);
    if (status != 0) {
        show_error_message(remote_tool_message(status));
        if (use_default_password) {
            remote_tool_run("-d", {host});
            remote_list_refresh();
        }
    }
}
