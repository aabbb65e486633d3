#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/contract/source.h"
#include "src/support/overloaded.h"
#include "src/syntax/printer.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scratch_directory.h"

namespace velkaro {

using Strings = std::vector<std::string>;

// The lines that an action writes on standard error.
Strings reports_of(auto action) {
  testing::internal::CaptureStderr();
  action();
  std::istringstream text(testing::internal::GetCapturedStderr());
  Strings lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// Sources without an engine. Identifiers start at 1, and the clock stands so early that every file
// counts as changed.
class SourceFixture : public testing::Test {
 protected:
  SourceFixture() {
    Oid::init();
    platform.time = 0;
  }

  // Makes `source` for a new file, and returns what its first reading announces.
  Updates import(KindPtr<Source> its_kind, std::string_view name, std::string_view contents) {
    kind = std::move(its_kind);
    source = kind->make(directory.write(name, contents));
    Updates updates;
    reports = reports_of([&] { updates = source->init(); });
    return updates;
  }

  // The descriptions of the new objects, without the file with which each begins.
  static Strings descriptions(const Updates& updates) {
    Strings texts;
    for (const Update& update : updates) texts.push_back(own(std::get<update::Make>(update).descr));
    return texts;
  }

  static Strings refs(const Updates& updates) {
    Strings texts;
    for (const Update& update : updates) texts.push_back(std::get<update::Make>(update).ref);
    return texts;
  }

  // Such as "make 1: a = 1", "update 1: a = 2" and "remove 1".
  static Strings shown(const Updates& updates) {
    using std::to_string;
    constexpr Overloaded show{
        [](const update::Make& u) { return "make " + to_string(u.oid) + ": " + own(u.descr); },
        [](const update::Update& u) { return "update " + to_string(u.oid) + ": " + own(u.descr); },
        [](const update::Remove& u) { return "remove " + to_string(u.oid); },
        [](const auto& /*other*/) { return std::string("other"); },
    };
    Strings texts;
    for (const Update& update : updates) texts.push_back(std::visit(show, update));
    return texts;
  }

  std::string preview_of(const std::string& ref) const {
    return std::get<preview::Text>(source->preview(ref)).text;
  }

  bool run(const std::string& ref, const std::string& command) {
    TokenStream stream(command);
    return source->cmd(ref, stream);
  }

  std::string saved() const {
    Writer out;
    kind->save(out, *source);
    return std::string(out.payload());
  }

  void load(std::string_view bytes) {
    Reader in(bytes);
    source = kind->load(in);
  }

  static std::string dropped(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": skipped a record that cannot be read";
  }

  FakePlatform platform;
  ScratchDirectory directory;
  KindPtr<Source> kind;
  std::shared_ptr<Source> source;
  Strings reports;  // of the last import

 private:
  static std::string own(const Tokens& descr) {
    const auto next_field = std::ranges::find(descr, Token(Token::PP_space));
    if (next_field == descr.end()) return "";
    return Syntax::stringizer({next_field + 1, descr.end()});
  }
};

inline std::string with_crlf(std::string_view text) {
  std::string converted;
  for (const char c : text) converted.append(c == '\n' ? "\r" : "").push_back(c);
  return converted;
}

inline std::string repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

}  // namespace velkaro
