// The box's wired addressing: the interface file of eth0, the name server,
// the DHCP server setting, and the live address and gateway.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// An IPv4 address, first number of the dotted form first. 0.0.0.0 means none.
struct PackedAddress {
    std::array<std::uint8_t, 4> bytes{};
    bool operator==(const PackedAddress&) const = default;
};

struct NetworkSettings {
    std::string host_name; // at most 255 characters; shown, never written
    int use_dhcp = 0;
    PackedAddress address;
    PackedAddress mask;
    PackedAddress gateway;
    PackedAddress name_server;
};

std::string ip_format(PackedAddress a);
int ip_text_check(const std::string& text); // 0 acceptable, 1 not
PackedAddress ip_text_parse(const std::string& text);

// Live state from ifconfig and route. 0 when found, 1 otherwise.
int interface_address_get(const char* interface, std::string& address, std::string& mask);
int default_gateway_get(std::string& gateway);
// What they make of the first matching line of ifconfig and of route.
int ifconfig_line_parse(const std::string& line, std::string& address, std::string& mask);
int route_line_parse(const std::string& line, std::string& gateway);

void interface_settings_read(int index, NetworkSettings& s);
void interface_settings_read_stored(int index, NetworkSettings& s);
// 1 after an attempt, also a failed one ("Can't open config file" on the
// console), -1 for an index other than 0 or 1.
int interface_settings_write(int index, const NetworkSettings& s);
int name_server_read(PackedAddress& a);
int name_server_write(PackedAddress a); // 0 written, 1 not

void network_settings_load_current(NetworkSettings& s);
void network_settings_load_stored(NetworkSettings& s);
// The interface file of eth0, then the name server. True when both were
// written; a failed interface file stops there, before the name server.
bool network_settings_save(const NetworkSettings& s);

std::string dhcp_server_setting_get(); // first word, at most 63 characters
// The literal "on" or "off"; true when the file was written.
bool dhcp_server_setting_set(const char* on_or_off);
