# 64-bit RISC-V Linux, Debian's riscv64 (RV64GC), cross-built
# (linux-cross.cmake).
set(tarvello_cross_processor riscv64)
set(tarvello_cross_triple riscv64-linux-gnu)
set(tarvello_cross_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
