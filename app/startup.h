// Start-up: the facts that hold for the whole run, and the sequence that
// builds and shows the kiosk.
#pragma once

#include <string>

extern bool second_interface_present;
extern bool use_default_password;
constexpr const char* working_dir = "/tmp/.ombrix";

// Every step of start-up up to the main loop (argc/argv go to the toolkit).
void startup(int* argc, char*** argv);
// startup, then the main loop; returns the exit status.
int ombrix_main(int argc, char** argv);
