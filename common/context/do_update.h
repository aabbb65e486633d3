#pragma once

#include "common/context/workspace.h"

namespace velkaro {

// Applies one update. There is nobody to throw to, so an error becomes a line on standard output,
// and what was done before it stays done.
void do_update(Workspace& workspace, Update update) noexcept;

}  // namespace velkaro
