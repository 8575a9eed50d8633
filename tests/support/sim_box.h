// A simulated box in a fresh temporary directory, laid out by sim/make-box,
// with OMBRIX_SYSROOT pointing at it. Create it before anything reads the
// sysroot (the program reads it once per process).
#pragma once

#include "tests/support/temp_dir.h"

#include <string>
#include <string_view>
#include <vector>

struct BoxOptions {
    bool eth1 = true;
    bool skin = true;
    bool default_password = false;
    bool dhcp_server = false;
    bool touch = false; // the on-screen keyboard's setting
    bool demo = false;
    const char* lang = nullptr; // the demo skin's language (make-box --lang); none: English
};

class SimBox {
  public:
    explicit SimBox(BoxOptions options = {});
    ~SimBox();
    SimBox(const SimBox&) = delete;
    SimBox& operator=(const SimBox&) = delete;

    const std::string& root() const { return root_; }
    // The file-system path of a box path.
    std::string path(std::string_view box_path) const;
    void write(std::string_view box_path, std::string_view content) const;
    std::string read(std::string_view box_path) const;
    bool exists(std::string_view box_path) const;
    // A directory at a box path, with the directories above it.
    void mkdir(std::string_view box_path) const;
    // Removes a file, a link or a directory with everything in it.
    void remove(std::string_view box_path) const;
    // The names in a box directory that do not start with '.', in the order
    // the file system's directory read gives them.
    std::vector<std::string> listing(std::string_view box_dir) const;
    // An executable script at a box path (a tool of a test's own).
    void tool(std::string_view box_path, std::string_view script) const;

    // The call log: one entry per tool call, fields (name, arguments...).
    std::vector<std::vector<std::string>> calls() const;
    // The same, each call as its fields joined by single blanks.
    std::vector<std::string> call_lines() const;
    void clear_calls() const;

  private:
    TempDir dir_;
    std::string root_;
};
