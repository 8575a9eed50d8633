// The box's string tool /usr/bin/c_str, which turns names to and from the
// escaped form the box's lists and settings files hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The tool in its modes "dec" and "enc": its standard output, at most
// capacity - 1 bytes.
std::string c_str_decode(std::string_view text, std::size_t capacity = 1024);
std::string c_str_encode(std::string_view text, std::size_t capacity = 1024);
