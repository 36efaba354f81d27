// Compiling what follows for one instruction set, with GCC or clang: each
// kernel's file sets its own between TARVELLO_TARGET_BEGIN("isa") and
// TARVELLO_TARGET_END, around the sweep alone.
#pragma once

#define TARVELLO_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define TARVELLO_TARGET_BEGIN(isa) TARVELLO_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define TARVELLO_TARGET_END TARVELLO_PRAGMA(clang attribute pop)
#else
#define TARVELLO_TARGET_BEGIN(isa) TARVELLO_PRAGMA(GCC push_options) TARVELLO_PRAGMA(GCC target(isa))
#define TARVELLO_TARGET_END TARVELLO_PRAGMA(GCC pop_options)
#endif
