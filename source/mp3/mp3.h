// MP3 files as sources: each is one object, described by its tags and its playing time.
#pragma once

#include <string>

#include "source/record_file.h"

namespace velkaro::Mp3 {

// One record with the empty ref. Its preview is the title, or else the path.
void get_parts(const std::string& path, const Fields::PartSink& sink);

KindPtr<Source> Src();

// Opens a song or a playlist in the music player of this system, if it has one.
void play(const std::string& path);

}  // namespace velkaro::Mp3
