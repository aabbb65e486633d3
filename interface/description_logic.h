#pragma once

#include "common/formula/feat.h"

namespace velkaro::Gneb {

// The logic in which Velkaro describes objects: an attribute with an optional value, whose kind
// depends on the attribute. "?" is the feature that says nothing.
const Feat& feat();

}  // namespace velkaro::Gneb
