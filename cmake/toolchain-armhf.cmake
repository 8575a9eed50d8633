# Cross-build for 32-bit ARM (Debian armhf); see toolchain-debian-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(OMBRIX_TRIPLET arm-linux-gnueabihf)
set(OMBRIX_DEB_ARCH armhf)
set(OMBRIX_QEMU_NAME qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-debian-cross.cmake)
