# MS-DOS: a .COM program in 16-bit real mode, from Debian's own g++ with
# -m16 (16-bit code that uses 32-bit registers through operand-size
# prefixes, so a 386 or later; DOSBox emulates one). No C library: the
# start-up, the DOS services and the few routines the compiler calls are the
# program's own (src/platform/dos/). The tests run under DOSBox.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(TARVELLO_PLATFORM dos)

# -ffreestanding, no exceptions, no RTTI and no thread-safe statics: none of
# their run-time support is here. No 387 either (-mno-80387): floating point
# would need routines that are not here, so it cannot link, and the program
# runs on a 386 without a coprocessor. Every function and object in a section of
# its own, so that the link keeps only what the program uses. No SSE, so the
# vector extensions' types are passed as the 386 passes structures
# (-Wno-psabi: the program calls no code of another compiler's). An empty
# gnu/stubs-32.h stands in for g++-multilib's, which conflicts with the
# AArch64 cross compiler in Debian.
set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics \
-mno-80387 -fno-asynchronous-unwind-tables -fno-pic -fno-stack-protector -fno-math-errno -ffunction-sections -fdata-sections \
-mpreferred-stack-boundary=2 -Wno-psabi -isystem ${CMAKE_CURRENT_LIST_DIR}/dos/include")
# Small rather than fast: GCC's -O3, which the compiler's defaults would
# add after these, unrolls the kernel to several times its size.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "Flags of the MS-DOS build" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments")
# The compiler check cannot link a program without the start-up.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
