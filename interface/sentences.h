// The five kinds of text that descriptions hold, and how each is cut into features.
#pragma once

#include "src/logic/sentence.h"

namespace velkaro::Gneb {

extern const Sentence::Param author;    // each name between "and"s
extern const Sentence::Param keywords;  // each keyword between commas or semicolons
extern const Sentence::Param event;     // what precedes each " - "
extern const Sentence::Param url;       // the extension and each enclosing directory
extern const Sentence::Param text;      // each word that is not a stop word

}  // namespace velkaro::Gneb
