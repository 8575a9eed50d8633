// The readers of the remote tool's list files, on any file: entries within
// the tables and their sizes, the rest of each table emptied.
#include "remote/remote_tool.h"
#include "tests/fuzz/fuzz_box.h"

#include <array>
#include <filesystem>
#include <string>

namespace {
void require(bool ok) {
    if (!ok)
        std::abort();
}

// N comes from the arrays passed in, so each list is held to its own table's capacity.
template <std::size_t N>
void check_tables(int n, const std::array<std::string, N>& names,
                  const std::array<std::string, N>& addresses) {
    require(n >= 0 && static_cast<std::size_t>(n) <= N);
    for (std::size_t i = 0; i < N; ++i) {
        require(names[i].size() < HOST_NAME_SIZE && addresses[i].size() < ADDRESS_SIZE);
        // With n = 2, slots 0 and 1 may hold any text that fits, while slot 2 onward must be empty
        // in both arrays.
        require(i < static_cast<std::size_t>(n) || (names[i].empty() && addresses[i].empty()));
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::box_make(true);
    // box_write creates no directories and aborts when it cannot open its file, so this must exist
    // before the first input.
    std::filesystem::create_directories(fuzz::box_root() + "/tmp/.ombrix");
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::box_write("/tmp/.ombrix/remo_list", data, size);
    fuzz::box_write("/tmp/.ombrix/history_list", data, size);
    static std::array<std::string, REMOTE_LIST_MAX> names, addresses;
    // The static tables outlive each input. Refilling them makes any slot past the count that the
    // reader leaves untouched fail the check.
    names.fill("stale");
    addresses.fill("stale");
    // The tables are bound by reference, so the check sees them as the reader left them, whatever
    // order the arguments are evaluated in.
    check_tables(remote_list_read(names, addresses), names, addresses);
    static std::array<std::string, HISTORY_LIST_MAX> history_names, history_addresses;
    history_names.fill("stale");
    history_addresses.fill("stale");
    check_tables(history_list_read(history_names, history_addresses), history_names,
                 history_addresses);
    return 0;
}
