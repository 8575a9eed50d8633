# Cross-build for 64-bit ARM (Debian arm64) with Debian's cross compilers and
# the multiarch -dev packages installed beside the native ones
# (scripts/cross arm64 installs them). Tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(OMBRIX_DEB_ARCH arm64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# pkg-config sees only the arm64 .pc files (and the architecture-independent ones).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})

# Without -L: the multiarch loader /lib/ld-linux-aarch64.so.1 and the arm64
# libraries are found on the host's own root.
find_program(OMBRIX_QEMU qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OMBRIX_QEMU})
