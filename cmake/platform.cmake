# Settings for every target, on every architecture.

# Large-file support: on 32-bit builds off_t, ino_t and the directory reads
# are 64-bit, so readdir does not fail with EOVERFLOW on file systems with
# 64-bit inode numbers.
add_compile_definitions(_FILE_OFFSET_BITS=64)

# The time each unit or screen test may take: under qemu-user (cross builds)
# a test runs several times slower than natively.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(OMBRIX_TEST_TIMEOUT 600)
else()
  set(OMBRIX_TEST_TIMEOUT 120)
endif()
