#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "src/logic/logic.h"

namespace velkaro {

// One to three numbers, from the coarsest to the finest: a year, month and day, or an hour, minute
// and second.
class Granules {
 public:
  static constexpr std::size_t finest = 3;

  Granules(std::initializer_list<std::int64_t> parts) {
    for (const std::int64_t part : parts) refine(part);
  }

  std::span<const std::int64_t> parts() const { return std::span(parts_).first(size_); }
  void refine(std::int64_t part) { parts_.at(size_++) = part; }
  Granules coarser() const;

  bool operator==(const Granules& other) const { return (*this <=> other) == 0; }
  std::strong_ordering operator<=>(const Granules& other) const;

 private:
  std::array<std::int64_t, finest> parts_{};
  std::size_t size_ = 0;
};

// All that dates and times have in common: a coarse formula stands for the finer ones inside it.
struct Granular : Logic::ByEntailment<Granular, Granules> {
  static bool isvalue(const Formula& x) { return x.parts().size() == Granules::finest; }
  static bool entails(const Formula& x, const Formula& y);
  static Logic::Flagged<Formula> features(const Formula& x);
  static Logic::Sequence<Formula> simpl(const Formula& x);
  static int compare(const Formula& x, const Formula& y);

  static std::size_t hash(const Formula& x);
  static void need(const Formula& x, std::string& key);
  static void offer(const Formula& x, std::string& key, const auto& emit) {
    Logic::offer_key(key, [&] { need(x, key); }, emit);
  }
};

}  // namespace velkaro
