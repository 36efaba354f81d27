# Cross-building for Linux on another architecture with Debian's cross
# compiler for TRIPLE (g++-TRIPLE): the tests run under QEMU from
# qemu-user, with the target's C and C++ libraries from Debian's cross
# packages. Each architecture's toolchain file sets the three names and
# includes this.
#   tarvello_cross_processor  as CMAKE_SYSTEM_PROCESSOR names it
#   tarvello_cross_triple     Debian's GNU triple, the compilers' prefix
#   tarvello_cross_qemu       qemu-user's program for it
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${tarvello_cross_processor})
set(CMAKE_C_COMPILER ${tarvello_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${tarvello_cross_triple}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${tarvello_cross_qemu} -L /usr/${tarvello_cross_triple})
set(CMAKE_FIND_ROOT_PATH /usr/${tarvello_cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
