#pragma once

#include <string>
#include <vector>

#include "src/logic/logic.h"
#include "src/support/text.h"
#include "src/syntax/printer.h"

namespace velkaro {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

// The operations of a logic, from text to text. A list is separated by "; ", a feature that is not
// shown stands in parentheses, and an absent result is "-".
template <Logic::T L>
struct InText {
  using F = typename L::Formula;
  using Text = std::string;

  static F read(const Text& text) {
    return Syntax::parse_whole(L::parse, Syntax::from_string(text));
  }

  static Text show(const std::optional<F>& f) { return f ? Syntax::stringizer(L::print(*f)) : "-"; }

  static Text list(const std::vector<F>& formulas) {
    std::vector<Text> texts;
    for (const F& f : formulas) texts.push_back(show(f));
    return join(texts, "; ");
  }

  // The formula at the start of the text and, after " / ", what was left unread; or the message.
  static Text parse(const Text& text) {
    TokenStream stream = Syntax::from_string(text);
    try {
      const Text formula = show(L::parse(stream));
      if (stream.at_end()) return formula;
      return formula + " / " + Syntax::stringizer(Syntax::list_of_stream(stream));
    } catch (const SyntaxError& error) {
      return error.what();
    }
  }

  static bool isvalue(const Text& f) { return L::isvalue(read(f)); }
  static bool entails(const Text& f, const Text& g) { return L::entails(read(f), read(g)); }
  static int compare(const Text& f, const Text& g) { return L::compare(read(f), read(g)); }
  static Text conj(const Text& f, const Text& g) { return show(L::conj(read(f), read(g))); }
  static Text add(const Text& f, const Text& g) { return show(L::add(read(f), read(g))); }
  static Text sub(const Text& f, const Text& g) { return show(L::sub(read(f), read(g))); }
  static Text axiom(const Text& f, const Text& g) { return join(L::axiom(read(f), read(g)), "; "); }

  static Text features(const Text& f) {
    std::vector<Text> texts;
    for (const auto& [shown, g] : L::features(read(f))) {
      texts.push_back(shown ? show(g) : "(" + show(g) + ")");
    }
    return join(texts, "; ");
  }

  static Text gen(const Text& f, const Text& g, const std::vector<Text>& known = {}) {
    std::vector<F> formulas;
    for (const Text& text : known) formulas.push_back(read(text));
    return list(L::gen(read(f), read(g), formulas));
  }

  static Text simpl(const Text& f) {
    std::vector<F> simpler;
    for (auto next = L::simpl(read(f)); auto g = next();) simpler.push_back(*g);
    return list(simpler);
  }
};

}  // namespace velkaro
