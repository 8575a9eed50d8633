// A fresh temporary directory (mkdtemp), removed with everything in it at the
// end of its scope. Header-only, so the fuzz targets can use it too.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

class TempDir {
  public:
    // PARENT/PREFIXXXXXXX, e.g. /tmp/ombrix-box-3fKq1Z.
    explicit TempDir(std::string_view prefix = "ombrix-", std::string_view parent = "/tmp") {
        std::string tmpl = std::string(parent) + "/" + std::string(prefix) + "XXXXXX";
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp " + tmpl);
        path_ = tmpl;
    }
    ~TempDir() {
        if (keep_)
            return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // NAME inside the folder.
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
    // Left in place at the end (to look at after a failed test).
    void keep() { keep_ = true; }

  private:
    std::string path_;
    bool keep_ = false;
};
