# 32-bit ARM Linux, Debian's armhf (ARMv7 with VFPv3-D16; NEON not
# promised), cross-built (linux-cross.cmake).
set(tarvello_cross_processor armv7l)
set(tarvello_cross_triple arm-linux-gnueabihf)
set(tarvello_cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
