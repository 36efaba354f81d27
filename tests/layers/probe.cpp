// Includes one header from a layer above the library that it is built with;
// the build must refuse it (tests/layers/CMakeLists.txt).
#include LAYER_PROBE_HEADER
