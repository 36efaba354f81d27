// The output field as the run hands it to its platform: a number
// right-justified in 16 characters, with no separator and no line end, all
// 16 as one value, which a register holds whole.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tarvello {

inline constexpr std::size_t field_width = 16;

using FieldChars = char __attribute__((vector_size(field_width)));

// The field's text, for a writer that takes text from memory: it lives in
// place, which the caller keeps for as long as it needs the text.
inline std::string_view field_text(FieldChars const& field, char (&place)[field_width]) {
    std::memcpy(place, &field, field_width);
    return {place, field_width};
}

}  // namespace tarvello
