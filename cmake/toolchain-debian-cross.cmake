# Cross-build with Debian's cross compilers and the multiarch -dev packages
# installed beside the native ones (scripts/cross ARCH installs them); tests
# run under qemu-user. The including toolchain file sets OMBRIX_TRIPLET,
# OMBRIX_DEB_ARCH, CMAKE_SYSTEM_PROCESSOR and OMBRIX_QEMU_NAME first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${OMBRIX_TRIPLET})

set(CMAKE_C_COMPILER ${OMBRIX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${OMBRIX_TRIPLET}-g++)

# pkg-config sees only the foreign architecture's .pc files (and the
# architecture-independent ones).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${OMBRIX_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})

# Without -L: the multiarch loader and libraries of the foreign architecture
# are found on the host's own root.
find_program(OMBRIX_QEMU ${OMBRIX_QEMU_NAME} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OMBRIX_QEMU})
