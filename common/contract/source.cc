/*
 * Fills the fired object into a rule's update, and supplies the refusals for sources without
 * content, preview or editing.
 */
#include "common/contract/source.h"

namespace velkaro {

Update Source::oid_update(ObjectId o, Update update) {
  std::visit(
      [o]<class Case>(Case& u) {
        // Cases without an oid pass unchanged. An oid already set is kept: with o = 7, none
        // becomes 7, but 5 stays 5.
        if constexpr (requires { u.oid; } && !std::same_as<Case, update::Update>) {
          if (u.oid == Oid::none) u.oid = o;
        }
      },
      update);
  return update;
}

Tokens Source::Default::content(const std::string& /*ref*/) const {
  throw InvalidArgument("Source.Default.content: undefined.");
}

Preview Source::Default::preview(const std::string& /*ref*/) const {
  throw InvalidArgument("Source.Default.preview: undefined.");
}

Tokens Source::Default::add(const std::string& /*ref*/, const Tokens& /*feature*/) {
  throw InvalidArgument("Src.add: not available");
}

Tokens Source::Default::sub(const std::string& /*ref*/, const Tokens& /*feature*/) {
  throw InvalidArgument("Src.sub: not available");
}

}  // namespace velkaro
