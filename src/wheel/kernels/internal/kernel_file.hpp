// What each kernel's file includes first, before it sets its instruction
// set: every header from outside the program that the sweep uses, and the
// program's own with code of external linkage, so that no shared copy of
// any of it is built for an instruction set that another processor may lack
// (a test checks the outside ones, tests/wheel/kernels/target_headers_check.py).
// Then each file follows one pattern:
//
//     TARVELLO_TARGET_BEGIN("avx2")        where the kernel has an instruction set
//     #include "wheel/kernels/internal/sweep.hpp"
//     TARVELLO_DEFINE_KERNEL(find_primes_avx2, "avx2", "avx2")   the function, its row's name, the set
//     TARVELLO_TARGET_END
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
