#pragma once

#include "common/context/workspace.h"

namespace velkaro {

// Applies one update. There is nobody to throw to, so an error becomes a line on standard output,
// and what was done before it stays done. Running out of memory is the exception: the update is
// undone as a whole, the rest of its import is dropped, and the queue keeps a report of it for the
// window. A well whose file the system refuses to write is reported too, and stays due.
void do_update(Workspace& workspace, Update update) noexcept;

// Rewrites at once each well that is due, as the update thread would. One for which memory runs out
// again, or whose file cannot be written, stays due. False if memory ran out before each had been
// tried.
bool write_due_wells(Workspace& workspace) noexcept;

}  // namespace velkaro
