#pragma once

#include "common/contract/source.h"
#include "common/contract/well.h"
#include "common/formula/feat.h"

namespace velkaro::Gui {

// Opens the window on an empty context, and returns when the user quits. Nothing is saved then.
// Throws Failure if there is no display.
void main(const Feat& feat, KindPtr<Source> sources, KindPtr<Well> wells);

}  // namespace velkaro::Gui
