#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/support/real_logic.h"

namespace velkaro {

// Features of every kind, from so few and such similar words that they often entail one another:
// shared prefixes and suffixes, punctuation, mixed case, accents and paths.
class RandomFeatures {
 public:
  explicit RandomFeatures(unsigned seed) : random_(seed) {}

  std::size_t below(std::size_t limit) { return random_() % limit; }
  template <class T>
  const T& one_of(const std::vector<T>& choices) {
    return choices[below(choices.size())];
  }

  // What a file might say.
  Feature value() {
    switch (below(9)) {
      case 0:
        return feature("date = " + date());
      case 1:
        return feature("time = " + time());
      case 2:
        return feature(pick({"year", "size"}) + " = " + number());
      case 3:
        return below(3) == 0 ? feature(term() + " = " + date()) : feature(term());
      default: {
        const std::string attribute = text_attribute();
        return feature(attribute + " is " + quoted(text_for(attribute)));
      }
    }
  }

  // A value of some thousands of bytes, made of the same few words, which the logic of strings
  // looks pieces up in by an index rather than by reading it.
  Feature long_value() {
    const std::string attribute = text_attribute();
    std::string text;
    while (text.size() < 5000) text += text_for(attribute) + " ";
    return feature(attribute + " is " + quoted(text + text_for(attribute)));
  }

  // What a user might type.
  Feature typed() {
    switch (below(8)) {
      case 0:
        return interval(pick({"date", term()}), &RandomFeatures::date);
      case 1:
        return interval("time", &RandomFeatures::time);
      case 2:
        return interval(pick({"year", "size"}), &RandomFeatures::number);
      case 3:
        return feature(pick({"?", "date", "year", text_attribute(), term()}));
      default:
        return pattern();
    }
  }

  Feature any() { return below(2) == 0 ? value() : typed(); }
  std::string term() { return pick({"A", "B", "C", "D", "E", "'a b'", "Ab"}); }

 private:
  std::string pick(const Texts& choices) { return one_of(choices); }
  static std::string quoted(const std::string& text) {
    return Syntax::stringizer({Token::String{text}});
  }

  std::string date() {
    return pick({"", "", "jan ", "feb ", "1 jan ", "2 jan ", "257 jan "}) +
           pick({"2004", "2005", "2260"});
  }
  std::string time() { return pick({"9", "10"}) + pick({"", ":0", ":30", ":30:0", ":30:15"}); }
  std::string number() {
    return pick({"0", "1", "7", "19", "20", "199", "1990", "1997", "-1", "-2", "-10", "-15"}) +
           pick({"", "", "", "*", "**"});
  }

  Feature interval(const std::string& attribute, std::string (RandomFeatures::*bound)()) {
    while (true) {
      const std::string a = (this->*bound)();
      const std::string b = (this->*bound)();
      try {
        return feature(attribute + pick({" = " + a, " < " + a, " > " + a, " in " + a + " .. " + b,
                                         " in ..", " = min", " = max"}));
      } catch (const SyntaxError&) {
        continue;  // the bounds came in the wrong order
      }
    }
  }

  std::string text_attribute() {
    return pick({"title", "title", "note", "author", "keywords", "event", "file", "url"});
  }

  std::string text_for(const std::string& attribute) {
    const Texts words = {"log",     "Logic", "LOGICAL", "logics",  "analogic", "with",
                         "without", "Élan",  "élan",    "café",    "a",        "o'neil",
                         "x-y",     "a.b",   "Smith",   "smith, j"};
    Texts between = {" ", " ", ", ", ".", "; ", " (", ": ", "-", "\t"};
    if (attribute == "author") between = {" and ", " And ", ", ", " ", ". and "};
    if (attribute == "keywords") between = {", ", ";", " , ", " ", ",,"};
    if (attribute == "event") between = {" - ", " - ", " "};
    if (attribute == "file" || attribute == "url") between = {"/", "/", "//", ".", ".pdf/"};

    std::string text = below(4) == 0 ? pick(between) : "";
    for (std::size_t n = below(4); n > 0; --n) text += pick(words) + pick(between);
    return below(12) == 0 ? text : text + pick(words);
  }

  // Any piece of a text, which may cut a word or a character, with any anchors.
  Feature pattern() {
    const std::string attribute = text_attribute();
    std::string text = text_for(attribute);
    if (below(2) == 0) text.erase(0, below(text.size() + 1));
    if (below(2) == 0) text.resize(below(std::min<std::size_t>(text.size(), 8) + 1));
    return feature(attribute + pick({" contains ", " contains ", " beginswith ", " endswith "}) +
                   pick({"", "{"}) + quoted(text) + pick({"", "}"}));
  }

  std::mt19937 random_;
};

}  // namespace velkaro
