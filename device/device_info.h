// Facts about the box and its system actions; each runs its command anew.
// The commands whose output is read run in the C locale (ChildLocale::c).
#pragma once

#include <string>

std::string host_name_get();     // at most 255 characters
std::string memory_status_get(); // "Available %sK, Use %s" (translated) or ""
std::string version_text_get();  // "version-build-language" or ""
// What they make of the first line of hostname and of "df | grep slides".
std::string host_name_from_line(std::string line);
std::string memory_status_from_line(const std::string& line);
bool admin_password_check(const std::string& typed);
bool host_is_alive(const std::string& host);
bool dhcp_server_running();
void system_reboot();
// True and the decoded display text (its newline included), or false with
// `out` untouched.
bool hex_name_decode(const std::string& name, std::string& out);
