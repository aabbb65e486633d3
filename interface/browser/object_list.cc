/*
 * Lists the first objects of the working query and turns rows of that listing back into
 * identifiers. Identifiers are kept together with the moment they were read, and pass through the
 * context's surviving before they are used again, which leaves out objects that are gone.
 */
#include "interface/browser/object_list.h"

#include <algorithm>

#include "common/contract/threads_common.h"
#include "interface/browser/texts.h"
#include "src/syntax/printer.h"

namespace velkaro::Gui {

void ObjectList::extent_refresh() {
  const int maximum = integer_of_string(screen_.maximum_objects()).value_or(default_maximum);
  std::vector<ObjectLine> lines;
  int out_of = 0;
  {
    const Threads_common::Lock lock;
    // Worked out before listed_ is replaced below, since it reads the former listing.
    const Ext kept = still_listed();
    std::vector<ObjectId> objects = context_.extent().elements();
    out_of = static_cast<int>(objects.size());
    // A maximum of 10 with 3 objects lists 3, and a negative one lists none. The full count still
    // goes to the screen.
    objects.resize(std::clamp(maximum, 0, out_of));
    for (const ObjectId o : objects) {
      lines.push_back({o, descr_of_oid(context_, o), kept.mem(o)});
    }
    listed_ = std::move(objects);
    listed_at_ = context_.now();
    listed_at_move_ = history_.moves();
  }
  // The lines are complete by now, so the screen is called with the lock released.
  screen_.show_objects(lines, out_of);
}

Ext ObjectList::selected_oids() const {
  const std::vector<std::size_t> rows = screen_.selected_objects();
  if (rows.empty()) return context_.extent();
  return objects_at(rows);
}

void ObjectList::drag_begin() {
  const Threads_common::Lock lock;  // or an identifier could be given again in between
  dragged_ = objects_at(screen_.selected_objects());
  dragged_at_ = context_.now();
}

Ext ObjectList::dragged_oids() const { return context_.surviving(dragged_, dragged_at_); }

Ext ObjectList::still_listed() const {
  if (listed_at_move_ != history_.moves()) return {};
  return context_.surviving(Ext::of_list(listed_), listed_at_);
}

Ext ObjectList::objects_at(const std::vector<std::size_t>& rows) const {
  Ext objects;
  // Rows are positions in the last listing, and one beyond its end throws.
  for (const std::size_t row : rows) objects.add(listed_.at(row));
  return context_.surviving(objects, listed_at_);
}

Preview descr_of_oid(Context& context, ObjectId o) {
  const Threads_common::Lock lock;
  if (std::optional<Preview> preview = context.preview_obj(o)) return std::move(*preview);
  return preview::Text{Syntax::stringizer(context.print_descr(context.descr_obj(o)))};
}

}  // namespace velkaro::Gui
