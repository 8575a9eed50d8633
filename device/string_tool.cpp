#include "device/string_tool.h"

#include "device/box.h"
#include "device/command.h"

// Both modes run the tool without a shell: the text reaches it unchanged as
// one argument, and no shell process is started for each of the up to 300
// names a list screen decodes.
std::string c_str_decode(std::string_view text, std::size_t capacity) {
    return program_output(box::fs("/usr/bin/c_str"), {"dec", std::string(text)}, capacity);
}

std::string c_str_encode(std::string_view text, std::size_t capacity) {
    return program_output(box::fs("/usr/bin/c_str"), {"enc", std::string(text)}, capacity);
}
