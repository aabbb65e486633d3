#pragma once

#include <memory>
#include <string>
#include <variant>

#include "common/contract/kind.h"
#include "common/contract/oid.h"
#include "common/contract/update.h"
#include "src/sets/lset.h"
#include "src/syntax/token_stream.h"

namespace velkaro {

// What the window shows for an object.
namespace preview {
struct Text {
  std::string text;
  bool operator==(const Text&) const = default;
};
struct Image {
  std::string path;
  std::string text;  // shown beside the picture
  bool operator==(const Image&) const = default;
};
}  // namespace preview
using Preview = std::variant<preview::Text, preview::Image>;

// Where objects come from: a file or a directory. Each object is one part of its source, which
// names it by a ref that no other part has.
//
// A source never touches the context. It takes identifiers from Oid::alloc and answers with the
// updates that announce, change or withdraw its objects. Every call is made under the lock.
class Source {
 public:
  class Default;

  // Completes the template of a rule with the object that fired it.
  static Update oid_update(ObjectId o, Update update);

  explicit Source(const Kind<Source>& kind) : kind_(kind) {}
  virtual ~Source() = default;

  // The refs that have an object now.
  virtual LSet<std::string> parts() const = 0;

  // The object of a part. Throws NotFound for a ref that the source does not have.
  virtual ObjectId oid(const std::string& ref) const = 0;

  // What stands for the object in a well.
  virtual Tokens content(const std::string& ref) const = 0;
  virtual Preview preview(const std::string& ref) const = 0;

  // Add a feature to what the source says about an object, or take one away, and return the new
  // description.
  virtual Tokens add(const std::string& ref, const Tokens& feature) = 0;
  virtual Tokens sub(const std::string& ref, const Tokens& feature) = 0;

  // The first reading, a later one, and the withdrawal of every object.
  virtual Updates init() = 0;
  virtual Updates update() = 0;
  virtual Updates final() = 0;

  // The location has a new name.
  virtual Updates move(const std::string& location) = 0;
  virtual std::string url() const = 0;

  // Runs a command, such as "open", on an object. False, with nothing consumed, for an unknown one.
  virtual bool cmd(const std::string& ref, TokenStream& command) = 0;

  // The object o of this part is gone, and o may come to name another: the source must never use it
  // again. Does nothing if the part is unknown or has another object by now.
  virtual void forget(const std::string& ref, ObjectId o) = 0;

  // The object o of this part was never made, for memory ran out, and o may come to name another.
  // The source must never use it again, but a source that can announces the part anew at its next
  // update. It allocates nothing, for it is called as memory is being made.
  virtual void unmade(const std::string& ref, ObjectId o) { forget(ref, o); }

  // The source at this location, which this one announced, was never registered, for memory ran
  // out. A source that can announces it anew at its next update. It allocates nothing either.
  virtual void unannounced(const std::string& /*location*/) {}

  // Whether memory cut short what this source brought in, its parts or the sources it announced,
  // and its next update brings in the rest.
  virtual bool awaits() const { return false; }

  // The ref under which a new source of the same location would announce this part. It can differ
  // among records with one key, once the file has changed. A ref that is to outlive this source, as
  // in the text context file, is written in this form.
  virtual std::string fresh_ref(const std::string& ref) const { return ref; }

  // All that the kind's load needs to make the same source again.
  virtual void save(Writer& out) const = 0;
  const Kind<Source>& kind() const { return kind_; }

  bool operator==(const Source& other) const { return url() == other.url(); }

 private:
  const Kind<Source>& kind_;
};

// The operations that a kind takes over when it has none of its own: they refuse, or do nothing.
class Source::Default : public Source {
 public:
  using Source::Source;

  Tokens content(const std::string& ref) const override;
  Preview preview(const std::string& ref) const override;
  Tokens add(const std::string& ref, const Tokens& feature) override;
  Tokens sub(const std::string& ref, const Tokens& feature) override;
  Updates update() override { return {}; }
  bool cmd(const std::string& /*ref*/, TokenStream& /*command*/) override { return true; }
  void forget(const std::string& /*ref*/, ObjectId /*o*/) override {}
};

using SourceKind = Kind<Source>;
using Union = KindUnion<Source>;

// One part of a source. The instance is shared with the registry, so it follows a relocation.
struct SourceRef {
  std::shared_ptr<Source> source;
  std::string ref;
};

}  // namespace velkaro
