# Cross-build for 64-bit ARM (Debian arm64); see toolchain-debian-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(OMBRIX_TRIPLET aarch64-linux-gnu)
set(OMBRIX_DEB_ARCH arm64)
set(OMBRIX_QEMU_NAME qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-debian-cross.cmake)
