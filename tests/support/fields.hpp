// A field of one character over, as the listing hands fields to the output.
#pragma once

#include <cstring>

#include "services/field_chars.hpp"

namespace tarvello::testing {

inline FieldChars field_of(char c) {
    FieldChars field;
    std::memset(&field, c, sizeof field);
    return field;
}

}  // namespace tarvello::testing
