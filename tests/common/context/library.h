/*
 * Gives tests a context, a fake platform and a scratch directory, with short helpers that tag
 * objects, add rules and axioms and read back the text export. The scratch directory is the
 * working directory while a test runs, so a bare name and a path made with files lead to the same
 * file.
 */
#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

#include "tests/support/errors.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_context.h"
#include "tests/support/tokens.h"

namespace velkaro {

// An engine, and a directory of files for it that is also the working directory.
class Library : public testing::Test {
 protected:
  Library() { std::filesystem::current_path(files.path()); }
  // Leaves the scratch directory before the members, and the directory with them, are destroyed.
  ~Library() override { std::filesystem::current_path(previous_directory_); }

  static std::string entry(const std::string& key, const std::string& fields = "year = 2000") {
    return "@misc{" + key + ", " + fields + "}\n";
  }

  // Throws if no object has the key, so a wrong key fails at once.
  ObjectId object(const std::string& key) {
    return context.objects("ref is \"" + key + "\"").elements().at(0);
  }
  void tag(ObjectId o, const std::string& change) { context.move_obj(o, context.query(change)); }
  void rule(const std::string& query, ChangeKind::Case what, const std::string& change = "all") {
    context.init_rule(context.query(query), {what, context.query(change)});
  }
  void axiom(const std::string& premise, const std::string& conclusion) {
    context.add_axiom(nullptr, feature(premise), feature(conclusion));
  }

  // The text context file, line by line.
  Texts exported(const ContextSections& sections = {}) {
    // The export adds ".ctx" to the name, and each call overwrites the previous file.
    context.export_(sections, files / "exported");
    Texts lines;
    std::istringstream text(files.read("exported.ctx"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  // A context with something of everything.
  void furnish() {
    // "one" (1995) and "three" (1999) match the rule for 199* below, while "two" keeps the default
    // year 2000 and does not.
    files.write("papers/a.bib",
                entry("one", "year = 1995, title = {Élan \"vital\"}") + entry("two"));
    files.write("papers/b.bib", entry("three", "year = 1999"));
    context.import_file(files / "papers", "Work");
    // The doubled backslash puts an escape into the query, not a line break.
    context.add("Idea, note is \"line\\nbreak\"");
    tag(object("two"), "Favourite and not Work");
    tag(object("two"), "Work");
    axiom("Favourite", "Good");
    rule("year = 199*", ChangeKind::Extr, "Old");
    rule("Spam", ChangeKind::Rem);
    context.del_feature(feature("type"));
    context.add_feature(feature("title contains \"ita\""));
    // Lets the queued updates finish, so that tests start from a settled context.
    context.wait_updates();
    context.init_well(files / "old.bib", context.query("Old"));
  }

  // Members are destroyed in reverse order, so the context goes first, while its files and
  // platform still exist.
  FakePlatform platform;
  ScratchDirectory files;
  TestContext context;

 private:
  // Initialised before the body of the constructor changes the directory, so it holds the former
  // one.
  std::filesystem::path previous_directory_ = std::filesystem::current_path();
};

}  // namespace velkaro
