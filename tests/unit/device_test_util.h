// Shared by the device unit tests: process hygiene checks, the output
// capture (tests/support/capture.h), and the texts that must reach a tool unchanged.
#pragma once

#include "tests/support/capture.h"
#include "tests/support/process.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// True when no child of this process is left, reaped or not.
inline bool no_children_left() {
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Texts from outside that a shell would take apart. `marker` is a box file
// that each injected command would create.
inline std::vector<std::string> hostile_texts(const std::string& marker) {
    return {
        "Meeting Room 2",
        "it's",
        "say \"hi\"",
        "a;touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "x\ntouch " + marker,
        "a|touch " + marker + "&",
        "'; touch " + marker + "; '",
        "\\x41$HOME*?[a]~",
        "-n",
        "",
    };
}
