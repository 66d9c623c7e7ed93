# Cross-compiles for IBM Z Linux (s390x: 64-bit, big-endian) with
# Debian's cross compiler; the programs run under qemu-user when tested
# here (cmake/linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
