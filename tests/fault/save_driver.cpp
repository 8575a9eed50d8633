// The writes of a configuration save, once: the interface file of eth0,
// then the name server, on the box that OMBRIX_SYSROOT names, with the
// address given for address, gateway and name server. The save-fault test
// runs it under strace, which kills it or fails its system calls.
#include "device/network.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 || ip_text_check(argv[1]) != 0) {
        std::fputs("usage: save_driver ADDRESS\n", stderr);
        return 2;
    }
    NetworkSettings s;
    s.address = s.gateway = s.name_server = ip_text_parse(argv[1]);
    s.mask = ip_text_parse("255.255.255.0");
    network_settings_save(s);
    return 0;
}
