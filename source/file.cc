#include "source/file.h"

#include <utility>

#include "source/fields.h"
#include "src/platform/files.h"
#include "src/support/undo.h"

namespace velkaro::File {
namespace {

class PlainFile final : public Source::Default {
 public:
  struct State {
    std::string path;
    ObjectId oid = Oid::none;  // or Oid::awaited, with forgotten
    bool forgotten = false;
  };

  PlainFile(const SourceKind& kind, const Param& param, State state)
      : Default(kind), param_(param), state_(std::move(state)) {}

  LSet<std::string> parts() const override {
    return state_.forgotten ? LSet<std::string>::empty() : LSet<std::string>::singleton("");
  }

  ObjectId oid(const std::string& /*ref*/) const override { return state_.oid; }

  Tokens content(const std::string& /*ref*/) const override {
    return {Token::Ident{"file"}, Token::PP_blank, Token::String{state_.path}};
  }

  Preview preview(const std::string& /*ref*/) const override { return param_.preview(state_.path); }

  Updates init() override {
    if (!file_exists(state_.path)) return {};
    Undo::replace(state_.oid, Oid::alloc());
    Undo::replace(state_.forgotten, false);
    const Tokens descr = Fields::print({"file", Vlist{state_.path}});
    return {update::Make{state_.oid, state_.path, "", descr}};
  }

  Updates update() override { return awaits() ? init() : Updates(); }

  Updates final() override {
    if (state_.forgotten || state_.oid == Oid::none) return {};
    return {update::Remove{state_.oid}};
  }

  Updates move(const std::string& location) override {
    Undo::replace(state_.path, path_of_string(location));
    return {};
  }

  std::string url() const override { return state_.path; }

  bool cmd(const std::string& /*ref*/, TokenStream& command) override {
    if (!command.accept("open")) return false;
    param_.cmd_open(state_.path);
    return true;
  }

  void forget(const std::string& /*ref*/, ObjectId o) override {
    if (o != state_.oid) return;
    state_.oid = Oid::none;
    state_.forgotten = true;
  }

  void unmade(const std::string& /*ref*/, ObjectId o) override {
    if (o != state_.oid) return;
    state_.oid = Oid::awaited;
    state_.forgotten = true;
  }

  bool awaits() const override { return state_.oid == Oid::awaited; }

  void save(Writer& out) const override { out.put(state_); }

 private:
  const Param& param_;
  State state_;
};

class PlainFileKind final : public SourceKind {
 public:
  explicit PlainFileKind(Param param) : param_(std::move(param)) {}

  std::shared_ptr<Source> make(const std::string& location) const override {
    return std::make_shared<PlainFile>(*this, param_, PlainFile::State{path_of_string(location)});
  }

  std::shared_ptr<Source> load(Reader& in) const override {
    auto state = in.get<PlainFile::State>();
    const bool possible = state.forgotten ? state.oid == Oid::none || state.oid == Oid::awaited
                                          : state.oid >= Oid::none && state.oid <= Oid::max;
    Reader::check(possible, "a file has an impossible object");
    return std::make_shared<PlainFile>(*this, param_, std::move(state));
  }

 private:
  Param param_;
};

}  // namespace

KindPtr<Source> Make(Param param) { return std::make_shared<PlainFileKind>(std::move(param)); }

}  // namespace velkaro::File
