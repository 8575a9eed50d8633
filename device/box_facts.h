// Two facts of the box that hold for the whole run, detected once at start-up
// and read by the screens.
#pragma once

// The box has its second (wireless) interface.
extern bool second_interface_present;
// Connections first give the deployment's default remote password.
extern bool use_default_password;
// The box is used by touch alone: its entries offer an on-screen keyboard.
extern bool onscreen_keyboard;

// Runs the two checks, in this order, and records their answers; then looks
// for the keyboard setting, a file test that runs no command.
void box_facts_detect();
