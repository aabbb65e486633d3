// One small, sound input of each kind.
#pragma once

#include <string>
#include <vector>

#include "tests/source/mp3/mp3_bytes.h"

namespace velkaro::Samples {

// vkr_seeds takes the second of these by its index and parses it as a whole query, so it must keep
// its place. The last begins with "and", which suits feed_query because that parses increments.
inline const std::vector<std::string> queries = {
    "all",
    "(Cat or not Animal) and year in 1990 .. 2000 except title contains \"cat\"",
    "date = 3 may 2004 or time in 9:05 .. 17:30:10 or size = 12",
    "author is \"Ann Lee\" and file endswith \".bib\" and 'a term' and keywords",
    "and Cat and year > 19**",
};

inline const std::vector<std::string> views = {"year", "@Cat union compl ^title is \"A cat\""};

inline const std::vector<std::string> patterns = {R"(^ye\(ar\|s\)+ .*[0-9]$)", R"(\b[^a-c]?t\.)"};

// The second entry repeats the key of the first and has a year that is not a number. text_context
// names "lee99" too, so a new key must be changed in both.
inline const std::string bibtex = R"(@string{jn = "Journal of Cats"}
@comment{no entry}
@Article{lee99, author = {Lee, Ann and Bob von M{\"u}ller and others}, title = "A {C}at" # jn,
  year = 1999, month = may, keywords = {cats, fur; paws}, pages = {1--9}}
@book(lee99, editor = "C. D. Ray, Jr.", year = {199x}, date = {2004-05-03}, url = {http://a.b/c})
)";

// The length of 5 counts "Purr" and its line end. The second message has neither headers nor body.
inline const std::string mailbox = R"(From - Mon May 03 09:05:07 2004
Message-Id:
 <007@host>
Date: Mon, 03 May 2004 09:05:07 +0200
From: "Lee, Ann" <ann@host>
To: bob@host (Bob), cy@host, pets: Dee <dee(home)@host>, <>;
Subject: Re: cats
Content-Length: 5

Purr

From - Tue May 04 00:00:00 2004

)";

// One link lies inside the folder and one outside. The first title mixes named, hexadecimal and
// decimal character references.
inline const std::string bookmarks = R"(<DL><DT><H3 ADD_DATE="1">Pets</H3>
<DL><DT><A HREF="http://cats.example/a?b=1&amp;c=2" ADD_DATE="2">Cats &amp; dogs&#x2014;&#233;</A>
</DL><DT><A HREF="http://example/">Home</A></DL>
)";

// The version is the number itself, such as 3 or 4, not a digit character.
inline std::string mp3(char version) {
  using namespace std::string_literals;
  // A text frame begins with an encoding byte, 0 for Latin-1 or 1 for UTF-16 with a byte order
  // mark. The literal is split after \xFE because the B would otherwise be read as one more
  // hexadecimal digit. The ID3v1 tag goes last, since its place is the end of a file.
  return id3v2_tag(version, id3v2_frame(version, "TIT2", "\0Song"s) +
                                id3v2_frame(version, "TPE1",
                                            "\1\xFF\xFE"
                                            "B\0a\0"s) +
                                id3v2_frame(version, "TCON", "\0(17)"s) +
                                id3v2_frame(version, "COMM", "\0eng\0Nice"s)) +
         audio_frame(64) + audio_frame(64) + id3v1_tag("1999", "Fine", 17);
}

// Every kind of line. The directory holds one file of each kind.
inline const std::string text_context = R"(src "./in" Mine
axiom Cat Animal
mk Cat, year = 1999, title is "A cat", date = 3 may 2004
mk Dog, time = 9:05
mv "./in/a.bib" "lee99" Read
rule_extr (Cat) (Pet and not Wild)
rule_intr (Dog) (Loud)
rule_rem Junk
show year in 1990 .. 2000
hide Dog
wll "./out.bib" year = 1999
wll "./out.m3u" Mine
)";

}  // namespace velkaro::Samples
