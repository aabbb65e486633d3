#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "src/platform/serialiser.h"

namespace velkaro {

enum class Connective : std::uint8_t { All, None, Not, And, Or, Atom };

// A Boolean combination of atoms, as a plain value.
//
// A large selection makes a chain thousands of operands deep, so nothing here recurses: the tree is
// one array, each connective after its operands and the right operand before the left. A chain that
// nests to the right thus grows by appending.
template <class Atom>
class Boolean {
  struct Item {
    Connective connective;
    std::size_t size;  // of the subtree that ends here
    std::optional<Atom> atom;
    bool operator==(const Item&) const = default;
  };

 public:
  // A subformula. It points into the whole, and must not outlive it.
  class Part {
   public:
    Connective connective() const { return root_->connective; }
    const Atom& atom() const { return *root_->atom; }
    Part operand() const { return Part(root_ - 1); }
    Part left() const { return operand(); }
    Part right() const { return Part(root_ - 1 - left().root_->size); }

    Boolean copy() const { return Boolean(std::vector<Item>(begin(), end())); }

    template <class SameAtom>
    bool equals(Part other, SameAtom same_atom) const {
      return std::equal(begin(), end(), other.begin(), other.end(), [&](auto& a, auto& b) {
        return a.connective == b.connective && (!a.atom || same_atom(*a.atom, *b.atom));
      });
    }

   private:
    friend Boolean;
    explicit Part(const Item* root) : root_(root) {}
    const Item* begin() const { return end() - root_->size; }
    const Item* end() const { return root_ + 1; }

    const Item* root_;
  };

  Boolean() : items_{{Connective::All, 1, std::nullopt}} {}
  explicit Boolean(Atom atom) { items_.push_back({Connective::Atom, 1, std::move(atom)}); }

  static Boolean All() { return {}; }
  static Boolean None() { return Boolean(std::vector<Item>{{Connective::None, 1, std::nullopt}}); }
  static Boolean Not(Boolean x) { return std::move(x).close(Connective::Not); }
  static Boolean And(Boolean a, Boolean b) { return join(Connective::And, a, b); }
  static Boolean Or(Boolean a, Boolean b) { return join(Connective::Or, a, b); }

  Part root() const { return Part(&items_.back()); }
  bool is(Connective connective) const { return items_.back().connective == connective; }

  // Calls f on every subformula, operands before their connective and right before left.
  template <class F>
  void for_each_part(F f) const {
    for (const Item& item : items_) f(Part(&item));
  }

  // The value of the formula, with each case replaced by a value or a function.
  template <class T>
  T fold(const T& all, const T& none, auto not_, auto and_, auto or_, auto atom) const {
    if (is(Connective::Atom)) return atom(root().atom());  // the usual rule, which needs no stack
    Stack<T> stack;
    for (const Item& item : items_) {
      if (item.connective == Connective::Atom) {
        stack.push(atom(*item.atom));
      } else if (item.connective == Connective::Not) {
        stack.push(not_(stack.pop()));
      } else if (item.size == 1) {
        stack.push(item.connective == Connective::All ? all : none);
      } else {
        T left = stack.pop();
        T right = stack.pop();
        stack.push(item.connective == Connective::And ? T(and_(std::move(left), std::move(right)))
                                                      : T(or_(std::move(left), std::move(right))));
      }
    }
    return stack.pop();
  }

  // The same shape over other atoms.
  template <class F>
  auto map(F f) const {
    using Result = Boolean<decltype(f(std::declval<const Atom&>()))>;
    std::vector<typename Result::Item> items;
    items.reserve(items_.size());
    for (const auto& [connective, size, atom] : items_) {
      items.push_back({connective, size, atom ? std::optional(f(*atom)) : std::nullopt});
    }
    return Result(std::move(items));
  }

  bool operator==(const Boolean&) const = default;

  void save(Writer& out, auto save_atom) const {
    out.put(items_.size());
    for (const Item& item : items_) {
      out.put(static_cast<std::size_t>(item.connective));
      if (item.atom) save_atom(*item.atom);
    }
  }

  static Boolean load(Reader& in, auto load_atom) {
    std::vector<Item> items;
    for (std::size_t count = in.get_count(); count > 0; --count) {
      const auto connective = static_cast<Connective>(in.get_index(connective_count));
      std::size_t size = 1;
      for (int operands = arity(connective); operands > 0; --operands) {
        Reader::check(size <= items.size(), "a formula lacks an operand");
        size += items[items.size() - size].size;
      }
      items.push_back({connective, size, std::nullopt});
      if (connective == Connective::Atom) items.back().atom = load_atom();
    }
    Reader::check(!items.empty() && items.back().size == items.size(), "a formula is not whole");
    return Boolean(std::move(items));
  }

 private:
  template <class>
  friend class Boolean;

  template <class T>
  struct Stack {
    void push(T value) { values.push_back(std::move(value)); }
    T pop() {
      T value = std::move(values.back());
      values.pop_back();
      return value;
    }
    std::vector<T> values;
  };

  static constexpr std::size_t connective_count = static_cast<std::size_t>(Connective::Atom) + 1;

  static int arity(Connective c) {
    return c == Connective::And || c == Connective::Or ? 2 : c == Connective::Not ? 1 : 0;
  }

  explicit Boolean(std::vector<Item> items) : items_(std::move(items)) {}

  Boolean close(Connective connective) && {
    items_.push_back({connective, items_.size() + 1, std::nullopt});
    return std::move(*this);
  }

  static Boolean join(Connective connective, Boolean& left, Boolean& right) {
    std::ranges::move(left.items_, std::back_inserter(right.items_));
    return std::move(right).close(connective);
  }

  std::vector<Item> items_;
};

}  // namespace velkaro
