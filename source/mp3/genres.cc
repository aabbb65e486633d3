/*
 * Translates between genre numbers and names through one table, in which the position of a name is
 * its number: "Blues" is 0, "Rock" is 17 and "Synthpop" is 147. Inserting, removing or moving an
 * entry would therefore change the meaning of numbers in both directions. The array's size is
 * fixed, so a list that is too short would still compile, with empty names at its end.
 */
#include "source/mp3/genres.h"

#include <algorithm>
#include <array>

namespace velkaro::Mp3id3 {
namespace {

// clang-format off
constexpr std::array<std::string_view, 148> Genres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk",
    "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave",
    "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy",
    "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American",
    "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk",
    "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour",
    "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A capella",
    "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie",
    "BritPop", "Afro-Punk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa",
    "Thrash Metal", "Anime", "JPop", "Synthpop",
};
// clang-format on

}  // namespace

std::optional<std::string_view> string_of_genre(unsigned number) {
  // A genre byte can hold up to 255, so numbers from 148 on must be caught before the lookup. The
  // view that is returned points to a string literal and stays valid for the whole run.
  if (number >= Genres.size()) return std::nullopt;
  return Genres[number];
}

std::optional<unsigned> genre_of_string(std::string_view name) {
  // The comparison is exact, letter case included: "Rock" gives 17, but "rock" gives nothing.
  const auto genre = std::ranges::find(Genres, name);
  if (genre == Genres.end()) return std::nullopt;
  return genre - Genres.begin();
}

}  // namespace velkaro::Mp3id3
