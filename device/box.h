// The box boundary. Inside the program every path is the box's own
// ("/etc/sysconfig/wlan", "/slides/..."). When OMBRIX_SYSROOT names a
// directory R, the program runs on a simulated box: every box path meets the
// file system as R followed by that path, and every box tool is taken from R.
// This is the one place where R is applied.
#pragma once

#include "device/handle.h"

#include <string>
#include <string_view>

namespace box {

// The sysroot R, or empty when the program runs on the real box. Read once;
// a relative R is made absolute (also in the environment the tools inherit).
const std::string& sysroot();

// The file-system path of a box path: R + path, or the path itself.
// "/dev/null" always stays "/dev/null".
std::string fs(std::string_view box_path);

// A box path as it goes into a shell command line: the plain path on the
// box (so the commands read exactly as the box's own), else the R-prefixed
// path shell-quoted. `tail` is appended outside the quotes, for wildcards:
// cmd_path("/slides", "/*") gives '/R/slides'/*.
std::string cmd_path(std::string_view box_path, std::string_view tail = {});

// A tool that the box finds through the search path (setconf, hex, df,
// mount, reboot), as it goes into a command line: the bare name on the box;
// with R set, the quoted path of the first of R/usr/bin, R/bin, R/usr/sbin,
// R/sbin that holds it, or a path that does not exist, so that the command
// fails as for a missing program. The host's own tool is never used.
std::string cmd_tool(std::string_view name);

// The same lookup for running a tool without a shell: an executable path
// (on the box, the first match in PATH).
std::string tool_path(std::string_view name);

// fopen of a box file; the handle closes itself.
File open(std::string_view box_path, const char* mode);

} // namespace box
