# AArch64 Linux, cross-built (linux-cross.cmake).
set(tarvello_cross_processor aarch64)
set(tarvello_cross_triple aarch64-linux-gnu)
set(tarvello_cross_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
