# Little-endian 64-bit POWER Linux, Debian's ppc64el (POWER8 and later),
# cross-built (linux-cross.cmake).
set(tarvello_cross_processor ppc64le)
set(tarvello_cross_triple powerpc64le-linux-gnu)
set(tarvello_cross_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
