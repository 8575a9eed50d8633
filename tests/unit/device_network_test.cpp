// The wired addressing: address texts, live interface state from the box's
// ifconfig and route, the interface file, the name server, the DHCP server.
#include "device/network.h"
#include "device/text.h"
#include "tests/support/sim_box.h"
#include "tests/unit/device_test_util.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds an address from its four numbers in the order they are written. The casts keep only the
// low eight bits, so callers pass 0 to 255.
PackedAddress A(int a, int b, int c, int d) {
    PackedAddress p;
    p.bytes = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
               static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)};
    return p;
}

// An ifconfig that prints `line` for every interface named in `names`.
void ifconfig_printing(const SimBox& box, const std::string& names, const std::string& line) {
    // The spaces around the names and around $1 make the match cover whole names only: asking for
    // "eth" does not match "eth0". An interface that is not listed prints nothing and exits with
    // 1. The link line comes first, so the reader has to find the address on a later line.
    box.tool("/sbin/ifconfig",
             "#!/bin/sh\ncase \" " + names + " \" in *\" $1 \"*) printf '%s\\n' " +
                 shell_quote("eth0      Link encap:Ethernet  HWaddr 00:11:22:33:44:55") +
                 "; printf '%s\\n' " + shell_quote(line) + ";; *) exit 1;; esac\n");
}

// The file behind interface index 0 in the tests below.
const std::string IFCFG = "/etc/sysconfig/ifcfg/eth0";

} // namespace

TEST(Address, TextCheckTable) {
    struct Case {
        const char* text;
        int result;
    } cases[] = {
        {"192.168.1.1", 0},
        {"192.168.1", 1},
        {"256.1.1.1", 1},
        {"-1.2.3.4", 1},
        {"1.2.3.4abc", 0},
        {"1.2.3.4.5", 0},
        {"", 1},
        {"0.0.0.0", 0},
        {"255.255.255.255", 0},
        {" 1. 2. 3. 4", 0},
        {"+1.2.3.4", 0},
        {"1.2.3.-0", 0},
        {"1..2.3", 1},
        {"None", 1},
        {"1.2.3.256", 1},
        {"a1.2.3.4", 1},
        {"1 .2.3.4", 1},
        // Numbers too long for an int, or for any integer type, are out of range.
        {"4294967297.0.0.1", 1},
        {"1.2.3.4294967040", 1},
        {"-4294967296.0.0.1", 1},
        {"1.99999999999999999999999999.3.4", 1},
        {"2147483648.1.1.1", 1},
        {"1.1.1.1000", 1},
        {"000000000000000000000001.2.3.255", 0},
        {"-000000000000000000000.0.0.0", 0},
        {"1.2.3.-", 1},
        {"1.2.3.+", 1},
        {"1.2.3.\t\n4", 0},
    };
    // 0 means usable, 1 not. Each of the four numbers may have white space, a sign or zeros before
    // it but must end in 0 to 255, and a dot must follow the first three directly. Text after the
    // fourth number is ignored. The long numbers guard against wrapping: 4294967297 would become 1
    // in 32 bits and pass.
    for (const auto& c : cases)
        EXPECT_EQ(ip_text_check(c.text), c.result) << "[" << c.text << "]";
}

TEST(Address, TextParseTable) {
    struct Case {
        const char* text;
        PackedAddress result;
    } cases[] = {
        {"10.0.0", A(10, 0, 0, 0)},
        {"300.1.1.1", A(44, 1, 1, 1)},
        {"None", A(0, 0, 0, 0)},
        {"", A(0, 0, 0, 0)},
        {"10.1", A(10, 1, 0, 0)},
        {"-1.2.3.4", A(255, 2, 3, 4)},
        {"192.168.0.5\n", A(192, 168, 0, 5)},
        {"1.2.3.4.5", A(1, 2, 3, 4)},
        {"7.x.9.9", A(7, 0, 0, 0)},
        {"4294967297.0.0.1", A(1, 0, 0, 1)},
        {"99999999999999999999.1.1.1", A(255, 1, 1, 1)},
        {"1.-256.-257.-4294967295", A(1, 0, 255, 1)},
    };
    // Parsing rejects nothing, so the text check has to come first where validity matters. Each
    // number keeps its low eight bits: 300 - 256 = 44, and -257 + 512 = 255. A number too long for
    // 64 bits gives 255. Reading stops at the first part that is no number, and the rest stay 0,
    // as in 7.x.9.9.
    for (const auto& c : cases)
        EXPECT_EQ(ip_text_parse(c.text), c.result) << "[" << c.text << "]";
}

TEST(Address, Format) {
    EXPECT_EQ(ip_format(A(10, 0, 0, 1)), "10.0.0.1");
    EXPECT_EQ(ip_format(A(255, 255, 255, 255)), "255.255.255.255");
    EXPECT_EQ(ip_format(A(0, 0, 0, 0)), "0.0.0.0");
}

TEST(LiveState, InterfaceAddressFromIfconfigLine) {
    SimBox box;
    ifconfig_printing(box, "eth0",
                      "          inet addr:192.168.0.5  Bcast:192.168.0.255  Mask:255.255.255.0");
    // Filled beforehand, so that stale text cannot pass for a result.
    std::string address = "x", mask = "x";
    EXPECT_EQ(interface_address_get("eth0", address, mask), 0);
    EXPECT_EQ(address, "192.168.0.5");
    // The mask runs to the end of the line and keeps its newline. The address parser ignores it,
    // but a caller comparing texts has to allow for it.
    EXPECT_EQ(mask, "255.255.255.0\n");
    EXPECT_EQ(interface_address_get("br0", address, mask), 1);
    // An interface that does not answer empties both strings instead of leaving the values of the
    // previous query.
    EXPECT_EQ(address, "");
    EXPECT_EQ(mask, "");
}

TEST(LiveState, InterfaceAddressPartialLines) {
    SimBox box;
    std::string address, mask;
    ifconfig_printing(box, "eth0", "inet addr:10.0.0.1  Bcast:10.0.0.255");
    // An address without a mask is a failure too.
    EXPECT_EQ(interface_address_get("eth0", address, mask), 1);
    ifconfig_printing(box, "eth0", "inet addr 10.0.0.1  Mask:255.0.0.0");
    EXPECT_EQ(interface_address_get("eth0", address, mask), 1);
    // The mask is filled in although the call failed, so the return value, not the strings, tells
    // whether the pair is usable.
    EXPECT_EQ(mask, "255.0.0.0\n");
    box.remove("/sbin/ifconfig");
    EXPECT_EQ(interface_address_get("eth0", address, mask), 1);
    EXPECT_EQ(address, "");
}

TEST(LiveState, InterfaceAddressFromTheSimulatedBox) {
    SimBox box;
    std::string address, mask;
    EXPECT_EQ(interface_address_get("eth0", address, mask), 0);
    EXPECT_EQ(address, "192.168.100.1");
    EXPECT_EQ(mask, "255.255.255.0\n");
    EXPECT_EQ(box.call_lines(), std::vector<std::string>{"ifconfig eth0"});
}

TEST(LiveState, DefaultGateway) {
    SimBox box;
    std::string gateway;
    EXPECT_EQ(default_gateway_get(gateway), 0);
    EXPECT_EQ(gateway, "192.168.100.254");

    // The only route has the flag U without G, so it leads to no gateway; the earlier gateway text
    // is cleared.
    box.tool("/sbin/route",
             "#!/bin/sh\necho 'Destination Gateway Genmask Flags'\n"
             "echo '10.0.0.0        0.0.0.0         255.0.0.0       U     0 0 0 eth0'\n");
    EXPECT_EQ(default_gateway_get(gateway), 1);
    EXPECT_EQ(gateway, "");
    // UG alone is not enough: the line has no gateway address before it.
    box.tool("/sbin/route", "#!/bin/sh\necho 'x UG y'\n");
    EXPECT_EQ(default_gateway_get(gateway), 1);
    box.remove("/sbin/route");
    EXPECT_EQ(default_gateway_get(gateway), 1);
}

TEST(InterfaceFile, StaticSettingsComeFromTheFile) {
    SimBox box;
    // Values are read with double quotes, single quotes or none.
    box.write(IFCFG,
              "IPADDR=\"10.1.2.3\"\nNETMASK=255.0.0.0\nBOOTPROTO=DHCP\nGATEWAY='10.0.0.254'\n");
    NetworkSettings s;
    // Starts at 1, so the 0 below shows that the read sets the field.
    s.use_dhcp = 1;
    interface_settings_read(0, s);
    EXPECT_EQ(s.use_dhcp, 0); // DHCP in capitals is not dhcp
    EXPECT_EQ(s.address, A(10, 1, 2, 3));
    EXPECT_EQ(s.mask, A(255, 0, 0, 0));
    EXPECT_EQ(s.gateway, A(10, 0, 0, 254));
    // The live queries run also in static mode: br0 answers first, then the
    // route.
    EXPECT_EQ(box.call_lines(), (std::vector<std::string>{"ifconfig br0", "route -n"}));
}

TEST(InterfaceFile, DhcpSettingsComeFromTheLiveState) {
    // Without eth1 the search for a live address has to go on to eth0.
    SimBox box({.eth1 = false});
    // Any value containing dhcp in small letters turns DHCP on, and the file's IPADDR is then
    // passed over for the live address.
    box.write(IFCFG, "IPADDR=10.1.2.3\nBOOTPROTO=xdhcpx\n");
    NetworkSettings s;
    interface_settings_read(0, s);
    EXPECT_EQ(s.use_dhcp, 1);
    EXPECT_EQ(s.address, A(192, 168, 100, 1));
    EXPECT_EQ(s.mask, A(255, 255, 255, 0));
    EXPECT_EQ(s.gateway, A(192, 168, 100, 254));
    // The interfaces are asked in this order until one answers; the route is asked separately for
    // the gateway.
    EXPECT_EQ(box.call_lines(), (std::vector<std::string>{"ifconfig br0", "ifconfig eth1",
                                                          "ifconfig eth0", "route -n"}));

    // No interface up and no route: everything reads as no address.
    box.remove("/sbin/ifconfig");
    box.remove("/sbin/route");
    interface_settings_read(0, s);
    EXPECT_EQ(s.address, A(0, 0, 0, 0));
    EXPECT_EQ(s.mask, A(0, 0, 0, 0));
    EXPECT_EQ(s.gateway, A(0, 0, 0, 0));
}

TEST(InterfaceFile, StoredSettingsAndBadIndex) {
    SimBox box;
    NetworkSettings s;
    // Odd values in the two fields that the stored read must leave alone.
    s.use_dhcp = 7;
    s.host_name = "keep";
    interface_settings_read_stored(0, s);
    EXPECT_EQ(s.address, A(192, 168, 100, 1));
    EXPECT_EQ(s.mask, A(255, 255, 255, 0));
    EXPECT_EQ(s.gateway, A(192, 168, 100, 254));
    EXPECT_EQ(s.use_dhcp, 7);
    EXPECT_EQ(s.host_name, "keep");
    // The stored read uses the file only and starts no tool.
    EXPECT_TRUE(box.call_lines().empty());

    NetworkSettings untouched;
    // A bad index leaves the record as it was; index 0 would have filled in 192.168.100.1. The
    // write reports -1 and stops before it starts any tool.
    interface_settings_read(2, untouched);
    interface_settings_read_stored(-1, untouched);
    EXPECT_EQ(untouched.address, A(0, 0, 0, 0));
    EXPECT_EQ(interface_settings_write(2, s), -1);
    EXPECT_TRUE(box.call_lines().empty());
}

TEST(InterfaceFile, WriteGivesExactlyFiveLines) {
    SimBox box;
    box.write(IFCFG, "EXTRA=dropped\nIPADDR=1.1.1.1\n");
    NetworkSettings s;
    s.use_dhcp = 1;
    s.address = A(10, 0, 0, 2);
    s.mask = A(255, 255, 0, 0);
    s.gateway = A(10, 0, 0, 1);
    OutputCapture out;
    EXPECT_EQ(interface_settings_write(0, s), 1);
    EXPECT_EQ(out.finish(), "");
    EXPECT_EQ(box.read(IFCFG), "DEVICE=\"eth0\"\nIPADDR=\"10.0.0.2\"\nNETMASK=\"255.255.0.0\"\n"
                               "BOOTPROTO=\"dhcp\"\nGATEWAY=\"10.0.0.1\"\n");
    EXPECT_EQ(box.call_lines(), std::vector<std::string>{"readonly stop"});

    // What was written reads back.
    NetworkSettings back;
    interface_settings_read_stored(0, back);
    EXPECT_EQ(back.address, s.address);
    EXPECT_EQ(back.mask, s.mask);
    EXPECT_EQ(back.gateway, s.gateway);
}

TEST(InterfaceFile, UnwritableFileKeepsTheOldSettings) {
    SimBox box;
    std::string old = box.read(IFCFG);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {8, 8};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    NetworkSettings s;
    OutputCapture out;
    EXPECT_EQ(interface_settings_write(0, s), 1);
    EXPECT_EQ(out.finish(), "Can't open config file\n");
    EXPECT_EQ(box.read(IFCFG), old);
}

// A link that cannot be followed fails the save as an unwritable file does:
// the same message, and the link stays as it was.
TEST(InterfaceFile, LinkThatCannotBeFollowedKeepsTheOldSettings) {
    SimBox box;
    box.remove(IFCFG);
    ASSERT_EQ(symlink("eth0.loop", box.path(IFCFG).c_str()), 0);
    ASSERT_EQ(symlink("eth0", box.path(IFCFG + ".loop").c_str()), 0);
    NetworkSettings s;
    OutputCapture out;
    EXPECT_EQ(interface_settings_write(0, s), 1);
    EXPECT_EQ(out.finish(), "Can't open config file\n");
    char target[64] = {};
    EXPECT_EQ(readlink(box.path(IFCFG).c_str(), target, sizeof target - 1), 9);
    EXPECT_STREQ(target, "eth0.loop");
}

TEST(NameServer, ReadTakesTheLastNameserverLine) {
    SimBox box;
    PackedAddress a;
    EXPECT_EQ(name_server_read(a), 1);
    EXPECT_EQ(a, A(192, 168, 100, 254));

    box.write("/etc/resolv.conf",
              "search example.org\nnameserver 1.1.1.1\n  NameServer\t8.8.4.4 # second\n"
              "nameserver\nnameservers 9.9.9.9\n");
    // The result counts the usable lines, and the last one supplies the address. The keyword may
    // be indented and in any case, and the comment after the address is ignored. A keyword without
    // an address and the longer word "nameservers" do not count, which leaves two.
    EXPECT_EQ(name_server_read(a), 2);
    EXPECT_EQ(a, A(8, 8, 4, 4));

    box.remove("/etc/resolv.conf");
    // Set to something else first, to show that a missing file resets the address to zero.
    a = A(1, 2, 3, 4);
    EXPECT_EQ(name_server_read(a), 0);
    EXPECT_EQ(a, A(0, 0, 0, 0));
}

TEST(NameServer, WriteReplacesTheFileInsideTheRemountBracket) {
    SimBox box;
    box.write("/etc/resolv.conf", "search example.org\nnameserver 1.1.1.1\nnameserver 2.2.2.2\n");
    EXPECT_EQ(name_server_write(A(10, 0, 0, 53)), 0);
    EXPECT_EQ(box.read("/etc/resolv.conf"), "nameserver 10.0.0.53\n");
    // The zero address means no name server: the file stays, but empty.
    EXPECT_EQ(name_server_write(A(0, 0, 0, 0)), 0);
    EXPECT_TRUE(box.exists("/etc/resolv.conf"));
    EXPECT_EQ(box.read("/etc/resolv.conf"), "");
    // Each write makes the root writable and read-only again by itself, so two writes give two
    // pairs.
    EXPECT_EQ(box.call_lines(),
              (std::vector<std::string>{"mount -o remount,rw /", "mount -o remount,ro /",
                                        "mount -o remount,rw /", "mount -o remount,ro /"}));
}

TEST(NameServer, WriteThroughASymlinkReplacesItsTarget) {
    SimBox box;
    box.write("/var/run/resolv.conf", "nameserver 1.1.1.1\n");
    box.remove("/etc/resolv.conf");
    // The target is relative, so it resolves inside the box's own tree; an absolute one would lead
    // to the host's /var/run.
    ASSERT_EQ(symlink("../var/run/resolv.conf", box.path("/etc/resolv.conf").c_str()), 0);
    name_server_write(A(9, 9, 9, 9));
    EXPECT_EQ(box.read("/var/run/resolv.conf"), "nameserver 9.9.9.9\n");
    PackedAddress a;
    name_server_read(a);
    EXPECT_EQ(a, A(9, 9, 9, 9));
}

TEST(WholeRecord, LoadCurrentAndSave) {
    SimBox box;
    NetworkSettings s;
    network_settings_load_current(s);
    EXPECT_EQ(s.host_name, "ombrix-room");
    EXPECT_EQ(s.use_dhcp, 0);
    EXPECT_EQ(s.address, A(192, 168, 100, 1));
    EXPECT_EQ(s.name_server, A(192, 168, 100, 254));

    // Forgets the live queries of the load, so that only the calls of the save are compared.
    box.clear_calls();
    s.address = A(172, 16, 0, 9);
    s.name_server = A(172, 16, 0, 1);
    EXPECT_EQ(network_settings_save(s), 1);
    // The interface file is written first, after the unlock, and the name server then gets its own
    // remount pair.
    EXPECT_EQ(box.call_lines(), (std::vector<std::string>{"readonly stop", "mount -o remount,rw /",
                                                          "mount -o remount,ro /"}));

    // A fresh record, so that every value checked below has to come from the files.
    NetworkSettings stored;
    network_settings_load_stored(stored);
    EXPECT_EQ(stored.host_name, "ombrix-room");
    EXPECT_EQ(stored.address, A(172, 16, 0, 9));
    EXPECT_EQ(stored.name_server, A(172, 16, 0, 1));
}

// A failed interface file ends the save: the name server is not written and
// the root is locked again. A failed name server file makes the save fail.
TEST(WholeRecord, SaveReportsAFailedWriteAndStopsAfterTheInterfaceFile) {
    SimBox box;
    NetworkSettings s;
    s.address = s.name_server = A(172, 16, 0, 9);
    box.remove(IFCFG);
    ASSERT_EQ(mkdir(box.path(IFCFG).c_str(), 0755), 0);
    OutputCapture out;
    EXPECT_FALSE(network_settings_save(s));
    EXPECT_EQ(out.finish(), "Can't open config file\n");
    EXPECT_EQ(box.read("/etc/resolv.conf"), "nameserver 192.168.100.254\n");
    EXPECT_EQ(box.call_lines(), (std::vector<std::string>{"readonly stop", "readonly start"}));

    ASSERT_EQ(rmdir(box.path(IFCFG).c_str()), 0);
    box.remove("/etc/resolv.conf");
    ASSERT_EQ(mkdir(box.path("/etc/resolv.conf").c_str(), 0755), 0);
    box.clear_calls();
    EXPECT_FALSE(network_settings_save(s));
    EXPECT_EQ(name_server_write(s.name_server), 1);
    EXPECT_EQ(
        box.call_lines(),
        (std::vector<std::string>{"readonly stop", "mount -o remount,rw /", "mount -o remount,ro /",
                                  "mount -o remount,rw /", "mount -o remount,ro /"}));
    ASSERT_EQ(rmdir(box.path("/etc/resolv.conf").c_str()), 0);
    EXPECT_TRUE(network_settings_save(s));

    EXPECT_TRUE(dhcp_server_setting_set("on"));
    box.remove("/etc/sysconfig/dhcpd");
    ASSERT_EQ(mkdir(box.path("/etc/sysconfig/dhcpd").c_str(), 0755), 0);
    EXPECT_FALSE(dhcp_server_setting_set("off"));
}

TEST(DhcpServer, SettingGetAndSet) {
    SimBox box;
    EXPECT_EQ(dhcp_server_setting_get(), "off");
    dhcp_server_setting_set("on");
    EXPECT_EQ(box.read("/etc/sysconfig/dhcpd"), "on\n");
    EXPECT_EQ(dhcp_server_setting_get(), "on");
    // The setting is written between unlocking and locking again; reading it starts no tool.
    EXPECT_EQ(box.call_lines(), (std::vector<std::string>{"readonly stop", "readonly start"}));

    box.write("/etc/sysconfig/dhcpd", "  " + std::string(100, 'w') + " more\n");
    // The cut comes before the blanks are skipped: two spaces and 61 letters fill the 63 bytes.
    // Without the spaces, as in the next case, all 63 are letters.
    EXPECT_EQ(dhcp_server_setting_get(), std::string(61, 'w')); // the line itself is cut at 63
    box.write("/etc/sysconfig/dhcpd", std::string(100, 'w') + "\n");
    EXPECT_EQ(dhcp_server_setting_get(), std::string(63, 'w'));
    box.write("/etc/sysconfig/dhcpd", "\n");
    EXPECT_EQ(dhcp_server_setting_get(), "");
    box.remove("/etc/sysconfig/dhcpd");
    EXPECT_EQ(dhcp_server_setting_get(), "");
}
