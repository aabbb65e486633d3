#pragma once

#include <string>
#include <variant>
#include <vector>

#include "common/context/context.h"

namespace velkaro::Gui {

struct Clip_empty {};
struct Clip_features {
  Features features;
};
struct Clip_objects {
  Ext objects;
};
struct Clip_query {
  Prop query;
};
struct Clip_sources {
  std::vector<std::string> names;
};
struct Clip_wells {
  std::vector<std::string> names;
};
using Clip =
    std::variant<Clip_empty, Clip_features, Clip_objects, Clip_query, Clip_sources, Clip_wells>;

// What was copied last. Features and names mean the same in any context; objects and queries belong
// to the one that they were copied from.
class Clipboard {
 public:
  explicit Clipboard(Context& context) : context_(context), copied_at_(context.now()) {}

  // For objects, the caller of either holds the lock for as long as it handles their identifiers.
  void set(Clip clip);

  // What can still be pasted: no object that is gone, and nothing that belongs to another context.
  Clip contents() const;

  bool holds_wells() const { return std::holds_alternative<Clip_wells>(clip_); }

 private:
  Context& context_;
  Clip clip_;
  Context::Moment copied_at_;
};

}  // namespace velkaro::Gui
