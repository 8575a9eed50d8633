# Cross-build for 32-bit ARM (Debian armhf) with Debian's cross compilers and
# the multiarch -dev packages installed beside the native ones
# (scripts/cross armhf installs them). Tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(OMBRIX_DEB_ARCH armhf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# pkg-config sees only the armhf .pc files (and the architecture-independent ones).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})

# Without -L: the multiarch loader /lib/ld-linux-armhf.so.3 and the armhf
# libraries are found on the host's own root.
find_program(OMBRIX_QEMU qemu-arm-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OMBRIX_QEMU})
