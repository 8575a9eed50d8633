// The three message dialogs.
#pragma once

#include <gtk/gtk.h>

extern int confirm_answer; // 1 after OK, 0 after Cancel

GtkWidget* error_dialog_build();
GtkWidget* info_dialog_build();
GtkWidget* check_dialog_build();

// Returns at once with the error dialog current.
void show_error_message(const char* text);
// Return after OK (or Cancel); the dialog stays current.
void show_info_message(const char* text);
void ask_confirmation(const char* question);

// The confirmation callers' pattern after the answer: the still shown dialog
// takes no more presses; on OK it shows "In process..." before the work.
void confirmation_buttons_disable();
void confirmation_show_in_process();

void error_dialog_prepare();
void info_dialog_prepare();
void check_dialog_prepare();
