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
    const Ext selected = selected_listed();
    std::vector<ObjectId> objects = context_.extent().elements();
    out_of = static_cast<int>(objects.size());
    objects.resize(std::clamp(maximum, 0, out_of));
    for (const ObjectId o : objects) {
      lines.push_back({o, descr_of_oid(context_, o), selected.mem(o)});
    }
    listed_ = std::move(objects);
    listed_at_ = context_.now();
  }
  screen_.show_objects(lines, out_of);
}

Ext ObjectList::selected_oids() const {
  if (screen_.selected_objects().empty()) return context_.extent();
  return selected_listed();
}

void ObjectList::drag_begin() {
  const Threads_common::Lock lock;  // or an identifier could be given again in between
  dragged_ = selected_listed();
  dragged_at_ = context_.now();
}

Ext ObjectList::dragged_oids() const { return context_.surviving(dragged_, dragged_at_); }

Ext ObjectList::selected_listed() const {
  Ext objects;
  for (const std::size_t row : screen_.selected_objects()) objects.add(listed_.at(row));
  return context_.surviving(objects, listed_at_);
}

Preview descr_of_oid(Context& context, ObjectId o) {
  const Threads_common::Lock lock;
  if (std::optional<Preview> preview = context.preview_obj(o)) return std::move(*preview);
  return preview::Text{Syntax::stringizer(context.print_descr(context.descr_obj(o)))};
}

}  // namespace velkaro::Gui
