// The bookmarks page that a web browser exports. Each link is an object, known by its target and
// described by that, its title and the folders around it. Only upper-case tags are read.
#pragma once

#include <string>

#include "source/record_file.h"

namespace velkaro::Bookmarks {

// A link is described by at most this many folders, the innermost. On a page that is not a list of
// bookmarks, every heading opens a folder and none is ever closed.
inline constexpr std::size_t max_folders = 64;

// A link without a target or without a title is reported and left out.
void get_parts(const std::string& path, const Fields::PartSink& sink);

KindPtr<Source> Src();

}  // namespace velkaro::Bookmarks
