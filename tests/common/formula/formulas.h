// Formulas for the tests of both languages that have them.
#pragma once

#include <string>

#include "tests/support/random_features.h"

namespace velkaro {

inline Formula formula(const std::string& text) {
  return parsed(text, [](TokenStream& s) { return Log(Gneb::feat()).parse(s); });
}

inline std::string text_of(const Formula& f) {
  return Syntax::stringizer(Log(Gneb::feat()).print(f));
}

// "n = 1 or n = 2 or ..."
inline std::string chain(int operands, const std::string& connective) {
  std::string text = "n = 1";
  for (int i = 2; i <= operands; ++i) text += " " + connective + " n = " + std::to_string(i);
  return text;
}

// Any shape, with constants anywhere.
inline Formula random_formula(RandomFeatures& random, const std::vector<Atom>& atoms, int depth) {
  const auto operand = [&] { return random_formula(random, atoms, depth - 1); };
  switch (depth == 0 ? random.below(4) : 3 + random.below(6)) {
    case 0:
      return random.below(2) == 0 ? Formula::All() : Formula::None();
    case 4:
      return Formula::Not(operand());
    case 5:
    case 6:
      return Formula::And(operand(), operand());
    case 7:
    case 8:
      return Formula::Or(operand(), operand());
    default:
      return Formula(random.one_of(atoms));
  }
}

// Attributes that are spelled like keywords, or end where a keyword could go on.
inline std::vector<Atom> awkward_atoms() {
  std::vector<Atom> atoms;
  for (const Feature& f : descr(R"(all, none is "x", except, date in 2005 ..)"))
    atoms.emplace_back(f);
  return atoms;
}

// The value of f under each way of making the atoms true or false. Any other atom is false.
inline std::string truth_table(const Formula& f, const std::vector<Atom>& atoms) {
  std::string table;
  for (std::size_t row = 0; row < std::size_t{1} << atoms.size(); ++row) {
    const auto holds = [&](const Atom& atom) {
      return (row >> (std::ranges::find(atoms, atom) - atoms.begin()) & 1U) != 0;
    };
    const bool value =
        Log::fold(f, true, false, std::logical_not(), std::logical_and(), std::logical_or(), holds);
    table += value ? '1' : '0';
  }
  return table;
}

}  // namespace velkaro
