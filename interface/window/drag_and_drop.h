// Dragging rows from one view to another. A drag carries no data of the toolkit's: as it begins,
// the source takes what it carries from the selection; at the drop, it copies that to the browser's
// clipboard, and then the destination pastes.
#pragma once

#include <functional>

#include "interface/window/toolkit.h"

namespace velkaro::Gui {

// Lets the selected rows be dragged with any of these mouse buttons. The press that starts a drag
// leaves the selection as it was, whatever the modifiers; a click without a drag changes it as the
// view always does.
void make_drag_source(GtkTreeView* view, int button_mask, std::function<void()> begin,
                      std::function<void()> copy);

// `paste` is given the row under the drop, or null. Its errors are ignored.
void make_drop_destination(GtkTreeView* view, std::function<void(GtkTreePath*)> paste);

}  // namespace velkaro::Gui
