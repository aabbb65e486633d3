// The changes that can wait in the queue. They are plain data: identifiers, names, and features,
// descriptions and queries as tokens. A `change` is a query that is applied to a description.
#pragma once

#include <compare>
#include <string>
#include <variant>
#include <vector>

#include "common/contract/oid.h"
#include "src/syntax/token.h"

namespace velkaro {
namespace update {

struct Init_source {
  std::string parent;
  std::string name;
  auto operator<=>(const Init_source&) const = default;
};
struct Relocate_source {
  std::string old_name;
  std::string new_name;
  auto operator<=>(const Relocate_source&) const = default;
};
struct Add_axiom {
  Tokens premise;
  Tokens conclusion;
  std::string origin;  // a source, or empty for the user
  auto operator<=>(const Add_axiom&) const = default;
};
// Creates an object that has no source.
struct Make_obj {
  ObjectId oid;
  Tokens descr;
  auto operator<=>(const Make_obj&) const = default;
};
// Creates the object for one part of a source.
struct Make {
  ObjectId oid;
  std::string source;
  std::string ref;
  Tokens descr;
  auto operator<=>(const Make&) const = default;
};
struct Remove {
  ObjectId oid;
  auto operator<=>(const Remove&) const = default;
};
struct Final_source {
  std::string name;
  auto operator<=>(const Final_source&) const = default;
};
struct Final_well {
  std::string name;
  auto operator<=>(const Final_well&) const = default;
};
struct Final_rule_intr {
  Tokens query;
  Tokens change;
  auto operator<=>(const Final_rule_intr&) const = default;
};
struct Final_rule_extr {
  Tokens query;
  Tokens change;
  auto operator<=>(const Final_rule_extr&) const = default;
};
struct Final_rule_rem {
  Tokens query;
  auto operator<=>(const Final_rule_rem&) const = default;
};
// Gives an object a new intrinsic description.
struct Update {
  ObjectId oid;
  Tokens descr;
  auto operator<=>(const Update&) const = default;
};
// Changes what an object's source says about it.
struct Move_intr_obj {
  ObjectId oid;
  Tokens change;
  auto operator<=>(const Move_intr_obj&) const = default;
};
// Changes what the user says about an object.
struct Move_obj {
  ObjectId oid;
  Tokens change;
  auto operator<=>(const Move_obj&) const = default;
};
// The same, for the object of one part of a source.
struct Move_ref {
  std::string source;
  std::string ref;
  Tokens change;
  auto operator<=>(const Move_ref&) const = default;
};
struct Init_rule_intr {
  Tokens query;
  Tokens change;
  auto operator<=>(const Init_rule_intr&) const = default;
};
struct Init_rule_extr {
  Tokens query;
  Tokens change;
  auto operator<=>(const Init_rule_extr&) const = default;
};
struct Init_rule_rem {
  Tokens query;
  auto operator<=>(const Init_rule_rem&) const = default;
};
struct Add_feature {
  Tokens feature;
  auto operator<=>(const Add_feature&) const = default;
};
struct Del_feature {
  Tokens feature;
  auto operator<=>(const Del_feature&) const = default;
};
struct Init_well {
  std::string name;
  Tokens query;
  auto operator<=>(const Init_well&) const = default;
};
struct Relocate_well {
  std::string old_name;
  std::string new_name;
  auto operator<=>(const Relocate_well&) const = default;
};
struct Update_source {
  std::string name;
  auto operator<=>(const Update_source&) const = default;
};
struct Update_well {
  std::string name;
  auto operator<=>(const Update_well&) const = default;
};

// The smallest pending update is applied first, so the order of the cases is the order of the work:
// sources before their objects, objects before the changes to them, and wells last of all.
using Any =
    std::variant<Init_source, Relocate_source, Add_axiom, Make_obj, Make, Remove, Final_source,
                 Final_well, Final_rule_intr, Final_rule_extr, Final_rule_rem, Update,
                 Move_intr_obj, Move_obj, Move_ref, Init_rule_intr, Init_rule_extr, Init_rule_rem,
                 Add_feature, Del_feature, Init_well, Relocate_well, Update_source, Update_well>;

}  // namespace update

using Update = update::Any;
using Updates = std::vector<Update>;

// The object that an update names, or Oid::none.
ObjectId object_of(const Update& update);

}  // namespace velkaro
