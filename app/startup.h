// Start-up: the composition root that builds, wires and shows the kiosk.
#pragma once

constexpr const char* working_dir = "/tmp/.ombrix";

// Every step of start-up up to the main loop (argc/argv go to the toolkit).
void startup(int* argc, char*** argv);
// startup, then the main loop; returns the exit status.
int ombrix_main(int argc, char** argv);
