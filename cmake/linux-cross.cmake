# The body of the Linux cross toolchains, for the processor that the
# including file sets in CMAKE_SYSTEM_PROCESSOR: Debian's cross compiler
# for it (g++-PROCESSOR-linux-gnu, whose C library is in
# /usr/PROCESSOR-linux-gnu), and qemu-user (qemu-PROCESSOR) to run the
# programs when they are tested here.
set(CMAKE_SYSTEM_NAME Linux)
set(_triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)

set(CMAKE_C_COMPILER ${_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L: the target's dynamic loader from the cross sysroot; LD_LIBRARY_PATH:
# the C and C++ libraries from there too, those that the programs were
# linked against, before the multiarch folders that the loader searches
# first, where Debian's own C library for the processor, of another
# build, may be (.ci/provision installs libc6:arm64, for the arm64 .deb's
# dependencies). Other libraries (the tests' MPFR) come from those
# folders.
string(TOUPPER ${CMAKE_SYSTEM_PROCESSOR} _upper)
find_program(QEMU_${_upper}_PROGRAM qemu-${CMAKE_SYSTEM_PROCESSOR})
if(QEMU_${_upper}_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_${_upper}_PROGRAM} -L /usr/${_triplet}
    -E LD_LIBRARY_PATH=/usr/${_triplet}/lib)
endif()
