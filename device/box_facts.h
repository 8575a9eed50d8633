// Two facts of the box that hold for the whole run, detected once at start-up
// and read by the screens.
#pragma once

// The box has its second (wireless) interface.
extern bool second_interface_present;
// Connections first give the deployment's default remote password.
extern bool use_default_password;

// Runs the two checks, in this order, and records their answers.
void box_facts_detect();
