/*
 * Reads the oid of whichever case is held; Move_ref, which has no such field, gives Oid::none.
 */
#include "common/contract/update.h"

namespace velkaro {

ObjectId object_of(const Update& update) {
  return std::visit(
      [](const auto& u) {
        if constexpr (requires { u.oid; }) {
          return u.oid;
        } else {
          return Oid::none;
        }
      },
      update);
}

}  // namespace velkaro
