// What each kernel's file includes first, before it sets its instruction
// set: every header from outside the program that the sweep uses, and the
// program's own with code of external linkage, so that no shared copy of
// any of it is built for an instruction set that another processor may lack
// (a test checks the outside ones, tests/wheel/kernels/target_headers_check.py).
// Then each file, kernels/<file>.cpp, follows one pattern, and names nothing
// but its file, for its row (kernels.hpp) holds every fact of its kernel:
//
//     #if defined(TARVELLO_KERNEL_ROW_avx2)   where this architecture has the row
//     TARVELLO_KERNEL_BEGIN(avx2)             the row's instruction set, if it has one
//     #include "wheel/kernels/internal/sweep.hpp"
//     TARVELLO_KERNEL_END(avx2)               the function, mark_batch_avx2, on the row's sweep
//     #endif
//
// A file name that no row has stops the build: in the macros as a row
// macro that is not there, in the #if as the missing definition of the
// function that the table names.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "wheel/internal/integer_square_root.hpp"
#include "wheel/internal/stretches.hpp"
#include "wheel/kernels/internal/pack_orders.hpp"
#include "wheel/kernels/internal/target.hpp"
#include "wheel/kernels/kernels.hpp"

#define TARVELLO_KERNEL_BEGIN(file) TARVELLO_KERNEL_ROW_##file(TARVELLO_KERNEL_TARGET_BEGIN)
#define TARVELLO_KERNEL_TARGET_BEGIN(file, name, lanes, vectors_a_step, ...) __VA_OPT__(TARVELLO_TARGET_BEGIN(__VA_ARGS__))

#define TARVELLO_KERNEL_END(file) TARVELLO_KERNEL_ROW_##file(TARVELLO_KERNEL_DEFINE)
#define TARVELLO_KERNEL_DEFINE(file, name, lanes, vectors_a_step, ...)                                        \
    namespace tarvello::wheel {                                                                               \
    void mark_batch_##file(std::uint32_t const* candidate, std::size_t count, bool* prime, std::size_t first, \
                           Workspace& workspace) {                                                            \
        SweepOf<lanes, vectors_a_step>::mark_batch(candidate, count, prime, first, workspace);                \
    }                                                                                                         \
    }                                                                                                         \
    __VA_OPT__(TARVELLO_TARGET_END)
