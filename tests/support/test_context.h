#pragma once

#include <string>

#include "common/context/context.h"
#include "interface/chains.h"
#include "src/support/text.h"
#include "tests/support/real_logic.h"

namespace velkaro {

// The real engine with the real logic, sources and wells, spoken to in text.
// To keep updates pending, hold a Threads_common::Lock.
class TestContext : public Context {
 public:
  TestContext() : Context(Gneb::feat(), Gneb::sources(), Gneb::wells()) {}

  Prop query(const std::string& text) {
    return parsed(text, [this](TokenStream& s) { return parse_query(s); });
  }
  Prop view(const std::string& text) {
    return parsed(text, [this](TokenStream& s) { return parse_view(s); });
  }
  std::string text(const Prop& p) { return Syntax::stringizer(print_query(p)); }

  // Makes this the working query, or the current view.
  void go_to(const std::string& text) {
    wq_incr([&](const Prop&) { return query(text); });
  }
  void look_at(const std::string& text) {
    wv_incr([&](const Prop&) { return view(text); });
  }

  // Both wait until the work is done.
  ObjectId add(const std::string& description) {
    const ObjectId o = make_obj(descr(description), Prop::All());
    wait_updates();
    return o;
  }
  void import_file(const std::string& path, const std::string& location = "all") {
    init_source(nullptr, path, query(location));
    wait_updates();
  }

  Ext objects(const std::string& text = "all") {
    const Threads_common::Lock lock;
    go_to(text);
    Ext found = extent();
    wq_back();
    return found;
  }
  int count(const std::string& text = "all") { return objects(text).cardinal(); }

  // The features of an object, separated by ", ".
  std::string description(ObjectId o) { return join(texts_of(descr_obj(o)), ", "); }
};

}  // namespace velkaro
