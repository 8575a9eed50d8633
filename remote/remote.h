// Remote computers: the remote-list tool and its list files, the connect
// flow, and the list, add, search and password screens.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

GtkWidget* remo_screen_build();
GtkWidget* remo_add_screen_build();
GtkWidget* password_screen_build();
GtkWidget* search_screen_build();

// Prepare hooks.
void remote_list_refresh();
void remo_add_refresh();
void password_prepare();
void search_prepare();

// The main screen's configuration button: the administrator gate.
void admin_gate();
// BackSpace on the remote list: press Delete when it is sensitive. This is
// the one place where BackSpace acts on the list; the BackSpace accelerator
// of button_del is made inert (accelerator_inert) so a press deletes once.
void remo_delete_if_enabled();


// ---- The remote-list tool -------------------------------------------------

constexpr const char* REMOTE_TOOL = "/var/.ap/bin/remolist";
constexpr std::size_t REMOTE_LIST_MAX = 30;
constexpr std::size_t HISTORY_LIST_MAX = 300;
constexpr std::size_t HOST_NAME_SIZE = 256; // at most 255 characters
constexpr std::size_t ADDRESS_SIZE = 32;    // at most 31 characters
constexpr std::size_t PENDING_HOST_SIZE = 256;

// The computer a connection or a password is about to be made for; at most
// 255 characters. Written only through pending_host_set.
extern std::string pending_host;
void pending_host_set(std::string_view host);

// Runs the tool with the option and its arguments as an argument vector,
// no shell; waits for it. Its exit code; 1 when it cannot be executed, and
// non-zero (128 + signal) when a signal ended it.
int remote_tool_run(const std::string& option, const std::vector<std::string>& arguments = {});

// The translated message for an exit status of "-c".
const char* remote_tool_message(int status);

// The list files written by the tool. Entries in file order, host names
// decoded; entries after the last one read are emptied. The number of
// entries, or -1 (and "fopen" on standard error) when the file cannot be
// opened, the tables then untouched.
int remote_list_read(std::span<std::string, REMOTE_LIST_MAX> names,
                     std::span<std::string, REMOTE_LIST_MAX> addresses);
int history_list_read(std::span<std::string, HISTORY_LIST_MAX> names,
                      std::span<std::string, HISTORY_LIST_MAX> addresses);

// The deployment's default remote password (DEFAULT_REMOTE_PASSWORD in
// /etc/sysconfig/remote), read from the file at each use and never kept in
// the environment; none when the file or the key is missing or empty.
std::optional<std::string> default_remote_password();

// The connect flow of the list, search and password screens; the outcome is
// the screen it leaves current.
void remote_connect(const std::string& host);

// ---- List items -------------------------------------------------------------

constexpr const char* COMPUTER_ICON = "/var/.ap/bin/pixmaps/computer.xpm";

// A computer item (icon and host name, object data "host_name" and "ip")
// appended to the list and shown.
void remote_item_new(GtkWidget* list, const char* icon_path, const char* host_name,
                     const char* address);
// A box of the icon and the text, made with the colours of `window`.
GtkWidget* item_content_new(GtkWidget* window, const char* icon_path, const char* text);
// Empties a list by destroying its items.
void list_items_destroy(GtkWidget* list);

// The list-item handlers shared with the local view's slide list.
extern bool select_on_focus;
gboolean item_press(GtkWidget* item, GdkEventButton* event, gpointer);
void item_scroll_vertical(GtkWidget* item, GtkScrollType type, gfloat position, gpointer);
void item_grab_focus(GtkWidget* item, gpointer);
gboolean item_pointer_enter(GtkWidget* item, GdkEventCrossing* event, gpointer);
gboolean item_pointer_leave(GtkWidget* item, GdkEventCrossing* event, gpointer);
// Moves the view of the scrolled window so that the row the focus moves to
// stays fully visible.
void scroll_to_keep_visible(GtkWidget* scrolled_window, GtkWidget* item, GtkScrollType type);

// ---- Screens ----------------------------------------------------------------

// Connect, Delete and Delete all on the remote list.
void remo_connect_clicked();
void remo_delete_clicked();
void remo_delete_all_clicked();

// The add screen's own record of the selected history items (the toolkit's
// multiple selection keeps none), in list order.
std::vector<GtkWidget*> remo_add_selection();
void remo_add_selected();

void search_start();

void password_submit();
void admin_password_submit();
void connect_password_submit();
