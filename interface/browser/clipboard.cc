/*
 * Stamps each clip with the moment of copying, and checks objects and queries against that moment
 * when they are pasted.
 */
#include "interface/browser/clipboard.h"

namespace velkaro::Gui {

void Clipboard::set(Clip clip) {
  clip_ = std::move(clip);
  copied_at_ = context_.now();
}

Clip Clipboard::contents() const {
  if (const auto* copied = std::get_if<Clip_objects>(&clip_)) {
    return Clip_objects{context_.surviving(copied->objects, copied_at_)};
  }
  if (std::holds_alternative<Clip_query>(clip_) && !context_.is_current(copied_at_)) {
    return Clip_empty{};
  }
  return clip_;
}

}  // namespace velkaro::Gui
