# IBM Z Linux, Debian's s390x (big-endian; z196 and later), cross-built
# (linux-cross.cmake).
set(tarvello_cross_processor s390x)
set(tarvello_cross_triple s390x-linux-gnu)
set(tarvello_cross_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
