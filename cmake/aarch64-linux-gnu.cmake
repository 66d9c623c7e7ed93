# Cross-compiles for 64-bit Arm Linux with Debian's cross compiler; the
# programs run under qemu-user when tested here (cmake/linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
