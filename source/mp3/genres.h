// The 148 genres that an ID3v1 tag can name by number.
#pragma once

#include <optional>
#include <string_view>

namespace velkaro::Mp3id3 {

std::optional<std::string_view> string_of_genre(unsigned number);
std::optional<unsigned> genre_of_string(std::string_view name);

}  // namespace velkaro::Mp3id3
