// The box of a fuzz target: a simulated box laid out by sim/make-box in a
// fresh temporary directory, OMBRIX_SYSROOT pointing at it, removed when the
// process ends. Made once, in LLVMFuzzerInitialize, before anything reads
// the sysroot.
#pragma once

#include "tests/support/temp_dir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// TMPDIR, else /tmp: scripts/fuzz gives each run a directory of its own.
inline std::string temp_dir() {
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

inline std::string& box_root() {
    static std::string root;
    return root;
}

// Lays out the box. With fast_c_str the string tool is /bin/echo, so that
// loaders that decode a value or a name per line run no Perl: what the tool
// prints is only data to them.
inline void box_make(bool fast_c_str = false) {
    static TempDir dir("ombrix-fuzz-", temp_dir()); // removed when the process ends
    box_root() = dir.path();
    std::string cmd = "bash '" OMBRIX_SOURCE_DIR "/sim/make-box' '" + box_root() + "' --no-skin";
    if (std::system(cmd.c_str()) != 0)
        std::abort();
    if (fast_c_str) {
        std::string c_str = box_root() + "/usr/bin/c_str";
        if (::unlink(c_str.c_str()) != 0 || ::symlink("/bin/echo", c_str.c_str()) != 0)
            std::abort();
    }
    setenv("OMBRIX_SYSROOT", box_root().c_str(), 1);
}

// Writes the input to a box file, whole.
inline void box_write(std::string_view box_path, const std::uint8_t* data, std::size_t size) {
    std::string path = box_root() + std::string(box_path);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

// The program's traces go to standard output; the fuzzer's own report goes
// to standard error and stays readable.
inline void quiet_stdout() {
    std::FILE* null = std::freopen("/dev/null", "w", stdout);
    if (!null)
        std::abort();
}

} // namespace fuzz
