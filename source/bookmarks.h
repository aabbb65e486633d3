// The bookmarks page that a web browser exports. Each link is an object, known by its target and
// described by that, its title and the folders around it, all three as they read in UTF-8 once
// their character references are decoded. Only upper-case tags are read.
#pragma once

#include <string>
#include <string_view>

#include "source/record_file.h"

namespace velkaro::Bookmarks {

// A link is described by at most this many folders, the innermost. On a page whose lists are never
// closed, every list stays open to the end.
inline constexpr std::size_t max_folders = 64;

// The text of a page with its character references replaced by what they stand for: &amp;, &lt;,
// &gt;, &quot;, &apos; and every numeric one, such as &#233; or &#x2014;, which becomes UTF-8, the
// encoding of the pages that browsers write. As browsers do, the numbers 128 to 159 are read as
// Windows-1252 writes them, such as &#150; for an en dash, but for the five that it leaves out. Any
// other reference, one without its semicolon and a number that is no character are left as written.
std::string decoded(std::string_view html);

// A page in UTF-8. A byte order mark of UTF-16 names its encoding; otherwise the page is read in
// the encoding that its first META tag outside comments declares by a label that browsers know, and
// as browsers read it: ISO-8859-1 and ASCII as windows-1252, for instance, and EUC-KR with the
// extensions of Windows. A page that declares none is read as it is if it is valid UTF-8, and as
// windows-1252 otherwise. A byte that stands for no character in the encoding becomes U+FFFD, and
// a page that declares one of the encodings that browsers refuse, such as ISO-2022-KR, is one
// U+FFFD. A page in UTF-8 is returned as it is, even with invalid bytes. Throws std::bad_alloc when
// memory runs out.
std::string in_utf8(std::string page);

// A link without a target or without a title is reported and left out. Comments are passed over,
// from "<!--" to the next "-->", or to the end of the page if none closes them; a "<!--" in a tag
// or in a title opens none.
void get_parts(const std::string& path, const Fields::PartSink& sink);

KindPtr<Source> Src();

}  // namespace velkaro::Bookmarks
