// Sources and wells come in kinds, and the engine is given one chain of kinds for each.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "src/platform/error.h"
#include "src/platform/serialiser.h"

namespace velkaro {

// Makes, saves and loads the instances of one kind. A kind outlives its instances.
template <class Instance>
class Kind {
 public:
  virtual ~Kind() = default;

  // Throws an Error for a location that this kind does not take.
  virtual std::shared_ptr<Instance> make(const std::string& location) const = 0;

  // Reads back what save wrote. Whatever is wrong with it is a FormatError.
  virtual std::shared_ptr<Instance> load(Reader& in) const = 0;

  virtual void save(Writer& out, const Instance& instance) const { instance.save(out); }
  virtual bool made(const Instance& instance) const { return &instance.kind() == this; }
};

template <class Instance>
using KindPtr = std::shared_ptr<const Kind<Instance>>;

// Two kinds as one: a location goes to the left kind, and if that refuses it, to the right one.
// A saved instance records its side, so the order of a chain is part of the context file's format.
template <class Instance>
class KindUnion final : public Kind<Instance> {
 public:
  static KindPtr<Instance> Make(KindPtr<Instance> left, KindPtr<Instance> right) {
    return std::make_shared<KindUnion>(std::move(left), std::move(right));
  }

  KindUnion(KindPtr<Instance> left, KindPtr<Instance> right)
      : left_(std::move(left)), right_(std::move(right)) {}

  std::shared_ptr<Instance> make(const std::string& location) const override {
    try {
      return left_->make(location);
    } catch (const Error&) {
      return right_->make(location);
    }
  }

  std::shared_ptr<Instance> load(Reader& in) const override {
    return (in.get<bool>() ? left_ : right_)->load(in);
  }

  void save(Writer& out, const Instance& instance) const override {
    const bool is_left = left_->made(instance);
    out.put(is_left);
    (is_left ? left_ : right_)->save(out, instance);
  }

  bool made(const Instance& instance) const override {
    return left_->made(instance) || right_->made(instance);
  }

 private:
  KindPtr<Instance> left_;
  KindPtr<Instance> right_;
};

// The location under which a source or a well is known: "x" becomes absolute, while "/x", "./x" and
// "../x" stay as they are. Throws InvalidArgument for a null character, which no file name has.
std::string path_of_string(const std::string& location);

}  // namespace velkaro
