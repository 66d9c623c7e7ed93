# Cross-compiles for IBM Z Linux (s390x: 64-bit, big-endian) with
# Debian's cross compiler (g++-s390x-linux-gnu, whose C library is in
# /usr/s390x-linux-gnu); the programs run under qemu-user (qemu-s390x)
# when tested here.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L: the target's dynamic loader from the cross sysroot; LD_LIBRARY_PATH:
# the C and C++ libraries from there too, those that the programs were
# linked against, before the multiarch folders that the loader searches
# first, where Debian's own s390x C library, of another build, would be
# if libc6:s390x were installed (as cmake/aarch64-linux-gnu.cmake).
find_program(QEMU_S390X_PROGRAM qemu-s390x)
if(QEMU_S390X_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_S390X_PROGRAM} -L /usr/s390x-linux-gnu
    -E LD_LIBRARY_PATH=/usr/s390x-linux-gnu/lib)
endif()
