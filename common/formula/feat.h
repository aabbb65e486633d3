// The logic of features as the engine sees it: the one boundary at which the logic's type is
// erased.
#pragma once

#include <compare>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/logic/logic.h"

namespace velkaro {

// A formula of the feature logic: an immutable value that is cheap to copy and safe to share
// between threads. Two features are equal exactly when they print the same.
class Feature {
 public:
  class Body {
   public:
    explicit Body(std::size_t hash) : hash_(hash) {}
    virtual ~Body() = default;
    virtual bool equals(const Body& other) const = 0;
    virtual std::strong_ordering compare(const Body& other) const = 0;
    std::size_t hash() const { return hash_; }

   private:
    std::size_t hash_;
  };

  explicit Feature(std::shared_ptr<const Body> body) : body_(std::move(body)) {}

  const Body& body() const { return *body_; }
  std::size_t hash() const { return body_->hash(); }

  bool operator==(const Feature& other) const {
    return body_ == other.body_ || (hash() == other.hash() && body_->equals(*other.body_));
  }
  std::strong_ordering operator<=>(const Feature& other) const {
    return body_->compare(*other.body_);
  }

 private:
  std::shared_ptr<const Body> body_;
};

using Features = std::vector<Feature>;

// The operations mean what they do in Logic::Default. Those that follow axioms (entails, conj, add,
// sub, features, axiom, gen and offers) read the term table, and so need the lock.
class Feat {
 public:
  virtual ~Feat() = default;

  virtual std::optional<Feature> parse(TokenStream& stream) const = 0;
  virtual Tokens print(const Feature& f) const = 0;
  virtual bool entails(const Feature& f, const Feature& g) const = 0;
  virtual bool isvalue(const Feature& f) const = 0;
  virtual const Feature& top() const = 0;
  virtual std::optional<Feature> bot() const = 0;
  virtual std::optional<Feature> conj(const Feature& f, const Feature& g) const = 0;
  virtual std::optional<Feature> add(const Feature& f, const Feature& g) const = 0;
  virtual std::optional<Feature> sub(const Feature& f, const Feature& g) const = 0;
  virtual Logic::Flagged<Feature> features(const Feature& f) const = 0;
  virtual Logic::TermNames axiom(const Feature& f, const std::optional<Feature>& g) const = 0;
  virtual Features gen(const Feature& f, const Feature& g, const Features& known) const = 0;

  // If f entails g, then some key that f offers starts with the key that g needs.
  virtual std::string need(const Feature& f) const = 0;
  virtual void offers(const Feature& f,
                      const std::function<void(std::string_view)>& each) const = 0;

  // The feature printed on one line.
  std::string text(const Feature& f) const;

  // A feature is saved as its text, so that only what the parser accepts can ever be loaded.
  void save(Writer& out, const Feature& f) const;
  Feature load(Reader& in) const;
};

}  // namespace velkaro
