/*
 * Generates the benchmark's collections from seeded random numbers, so the same style and count
 * give the same content on each call. The style's word makers fill the vocabularies of a World,
 * and articles, messages, bookmarks and albums are drawn from them with the World's own dice.
 * Every draw moves those dice on, so adding, dropping or reordering one changes what is generated
 * after it. The nodes over one value are the exception: they come from plain arithmetic.
 */
#include "bench/workloads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>

#include "src/support/text.h"

namespace velkaro::bench {

// Outside the unnamed namespace because the header declares it for Style::Words::make. Its numbers
// come straight from mt19937, whose sequence for a seed is fixed by the standard; the results of
// the standard distributions may differ between libraries.
class Dice {
 public:
  explicit Dice(unsigned seed) : random_(seed) {}
  // Both ends are included: between(4, 11) takes a remainder of 0 to 7 and adds 4. high must not
  // be below low: high = low - 1 would divide by 0.
  int between(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }
  // Divides by 2^32, so the result can be 0 but never reaches 1, which Vocabulary::draw() relies
  // on.
  double fraction() { return static_cast<double>(random_()) / (std::mt19937::max() + 1.0); }

 private:
  std::mt19937 random_;
};

namespace {

using std::to_string;

// Alternating consonants and vowels, of 4 to 12 letters.
std::string alternating_word(Dice& dice) {
  constexpr std::string_view consonants = "bcdfghjklmnprstvwz";
  constexpr std::string_view vowels = "aeiou";
  std::string word;
  // An even i gives a consonant and an odd one a vowel, so the start decides which comes first: i
  // = 1 with end = 5 makes four letters, beginning with a vowel.
  for (int i = dice.between(0, 1), end = i + dice.between(4, 11); i < end; ++i) {
    const std::string_view letters = i % 2 == 0 ? consonants : vowels;
    word += letters[dice.between(0, static_cast<int>(letters.size()) - 1)];
  }
  return word;
}

// One to four syllables, mostly two or three, with clusters such as "str" and "ough".
std::string syllables(Dice& dice) {
  constexpr std::array onsets = {"",   "b",  "br", "ch",  "d", "dr", "f",  "fl", "g", "gr", "h",
                                 "k",  "kl", "l",  "m",   "n", "p",  "pl", "qu", "r", "s",  "sch",
                                 "sk", "sp", "st", "str", "t", "th", "tr", "v",  "w", "y",  "z"};
  // No nucleus is empty, so each word has at least one letter, which capitalised() and author()
  // need for front() and back().
  constexpr std::array nuclei = {"a",  "e",  "i",  "o",  "u",  "y",
                                 "ae", "ea", "ie", "oo", "ou", "ough"};
  // The empty coda is listed three times, so 3 syllables in 14 end with their nucleus.
  constexpr std::array codas = {"",  "",  "",   "n",  "r",  "s",  "t",
                                "l", "m", "ck", "ng", "rd", "st", "x"};
  const auto pick = [&](const auto& from) {
    return from[dice.between(0, static_cast<int>(from.size()) - 1)];
  };
  std::string word;
  // The sum is 1, 2, 3 or 4, with chances of 1, 2, 2 and 1 in 6.
  for (int syllable = dice.between(1, 3) + dice.between(0, 1); syllable > 0; --syllable) {
    word.append(pick(onsets)).append(pick(nuclei)).append(pick(codas));
  }
  return word;
}

// From 1 to about 40 letters, one word in ten two of them joined by a hyphen.
std::string syllabic_word(Dice& dice) {
  std::string word = syllables(dice);
  if (dice.between(0, 9) == 0) word += "-" + syllables(dice);
  return word;
}

std::string capitalised(std::string word) {
  word.front() = to_upper(word.front());
  return word;
}

// Distinct words, of which the n-th is drawn with a weight of 1/n^s, s being the style's exponent.
class Vocabulary {
 public:
  // Runs until it has `size` distinct words, so the maker must be able to produce that many or the
  // loop never ends. A repeated word is skipped without a weight, and a word's rank is the order
  // of its first appearance. With an exponent of 1, the running totals are 0, 1, 1.5, 1.833 and so
  // on.
  Vocabulary(const Style::Words& style, std::size_t size, unsigned seed) {
    Dice dice(seed);
    for (std::set<std::string> known; words_.size() < size;) {
      const std::string word = style.make(dice);
      if (!known.insert(word).second) continue;
      words_.push_back(word);
      // words_ already holds the new word, so its size is that word's rank, counted from 1.
      weights_.push_back(weights_.back() +
                         std::pow(static_cast<double>(words_.size()), -style.exponent));
    }
  }

  // With totals of 0, 1 and 1.5, a fraction of 0.8 gives the point 1.2. The first total above it
  // is 1.5 at index 2, so the result is words_[1]. The point is at least 0 and below the last
  // total, so the search finds neither the leading 0 nor the end.
  const std::string& draw(Dice& dice) const {
    const auto above = std::ranges::upper_bound(weights_, dice.fraction() * weights_.back());
    return words_[above - weights_.begin() - 1];
  }

  // The draws are independent, so a title or a list of authors can hold the same word twice.
  std::vector<std::string> draw(Dice& dice, int count) const {
    std::vector<std::string> drawn(count);
    std::ranges::generate(drawn, [&] { return draw(dice); });
    return drawn;
  }

 private:
  std::vector<std::string> words_;
  // One entry longer than words_; the last is the total weight.
  std::vector<double> weights_ = {0};  // of all the words before each
};

// Each vocabulary is built from a seed of its own, apart from the dice that later draw from it, so
// resizing one leaves the words of the others as they are.
struct World {
  explicit World(const Style& style = Style::plain())
      : style(style),
        words(style.words, 60'000, 2),
        people(style.people, 80'000, 3),
        topics(style.words, 5'000, 4),
        places(style.words, 800, 5) {}

  // Only a reference: the style has to outlive the World, as the static ones of plain() and
  // wordy() do.
  const Style& style;
  Dice dice{1};
  Vocabulary words;
  Vocabulary people;
  Vocabulary topics;
  Vocabulary places;

  std::string phrase(int fewest, int most) {
    return join(words.draw(dice, dice.between(fewest, most)), " ");
  }
  std::string address() {
    const std::string& person = people.draw(dice);
    return person + "@" + person.substr(0, 2) + "mail.org";
  }
};

// The last letter of the name serves as the initial: "bako" becomes "Bako, O.".
std::string author(const std::string& name) {
  return capitalised(name) + ", " + to_upper(name.back()) + ".";
}

Article article(World& world, int number) {
  Dice& dice = world.dice;
  Article a;
  const Style& style = world.style;
  const std::vector<std::string> people =
      world.people.draw(dice, dice.between(style.fewest_authors, style.most_authors));
  std::ranges::transform(people, std::back_inserter(a.authors), author);
  a.title = world.words.draw(dice, dice.between(style.fewest_title_words, style.most_title_words));
  const std::string& place = world.places.draw(dice);
  // For "bakolu", substr(1, 3) is "ako", which gives "akoology". For a one-letter word it is empty
  // and does not throw, since position 1 is just its end.
  a.journal = {"journal", "of", place, place.substr(1, 3) + "ology"};
  a.keywords = world.topics.draw(dice, 3);
  // measure_rules_and_well() counts on this range when it takes volumes 1 to 12 for a tenth.
  a.volume = dice.between(1, 120);
  const int first_page = dice.between(1, 900);
  a.pages = to_string(first_page) + "--" + to_string(first_page + dice.between(1, 40));
  // The rules of measure_rules_and_well() cover exactly these years; a wider range would leave
  // entries untagged.
  a.year = dice.between(1980, 2009);
  // The number keeps keys distinct where the first author and the year coincide.
  a.key = people.front() + to_string(a.year) + "n" + to_string(number);
  return a;
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + to_string(n); }

std::string message(World& world, int number) {
  constexpr std::array months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  Dice& dice = world.dice;
  std::string text = "From - Mon Jan 01 00:00:00 2001\n";
  text += "Message-ID: <" + to_string(number) + "@example.org>\n";
  text += "Date: Mon, " + to_string(dice.between(1, 28));
  text.append(" ").append(months[dice.between(0, 11)]);
  text += " " + to_string(dice.between(2000, 2024));
  text += " " + two_digits(dice.between(0, 23));
  text += ":" + two_digits(dice.between(0, 59));
  text += ":" + two_digits(dice.between(0, 59)) + " +0000\n";
  text += "From: " + world.address() + "\n";
  text += "To: " + world.address() + "\n";
  text += "Subject: " + world.phrase(3, 8) + "\n";
  const std::string body = world.phrase(10, 120) + "\n";
  // The length counts the body with its own newline. The one added after it makes the blank line
  // before the next message.
  return text + "Content-Length: " + to_string(body.size()) + "\n\n" + body + "\n";
}

}  // namespace

const Style& Style::plain() {
  static const Style style{"plain", {alternating_word, 1.0}, {alternating_word, 1.0}, 5, 12, 1, 4};
  return style;
}

const Style& Style::wordy() {
  static const Style style{"wordy", {syllabic_word, 0.8}, {syllabic_word, 1.2}, 8, 24, 2, 8};
  return style;
}

std::vector<Article> articles(int count, const Style& style) {
  World world(style);
  std::vector<Article> all;
  all.reserve(count);
  for (int number = 0; number < count; ++number) all.push_back(article(world, number));
  return all;
}

std::vector<Article> collaboration_papers(int count, const Style& style) {
  constexpr std::size_t authors = 3'000;
  // articles() uses a World of its own, so these dice start afresh. The keys keep the name of the
  // author first drawn there.
  World world(style);
  std::vector<Article> all = articles(count, style);
  for (Article& paper : all) {
    paper.authors.clear();
    // Common names come up again and again, so repeats are dropped until enough different people
    // are in. Their number has to stay within the 80,000 of world.people, or the loop would never
    // end.
    for (std::set<std::string> known; paper.authors.size() < authors;) {
      const std::string& person = world.people.draw(world.dice);
      if (known.insert(person).second) paper.authors.push_back(author(person));
    }
  }
  return all;
}

namespace {

std::string write_articles(const ScratchDirectory& directory, const std::string& name,
                           const std::vector<Article>& all) {
  std::string text;
  for (const Article& a : all) {
    text += "@article{" + a.key + ",\n  author = {" + join(a.authors, " and ") + "},\n  title = {" +
            join(a.title, " ") + "},\n  journal = {" + join(a.journal, " ") + "},\n  keywords = {" +
            join(a.keywords, ", ") + "},\n  volume = " + to_string(a.volume) + ",\n  pages = {" +
            a.pages + "},\n  year = " + to_string(a.year) + "\n}\n\n";
  }
  return directory.write(name, text);
}

}  // namespace

std::string write_bibliography(const ScratchDirectory& directory, int count, const Style& style) {
  return write_articles(directory, style.name + "-articles-" + to_string(count) + ".bib",
                        articles(count, style));
}

std::string write_collaboration_papers(const ScratchDirectory& directory, int count,
                                       const Style& style) {
  return write_articles(directory, style.name + "-collaboration-" + to_string(count) + ".bib",
                        collaboration_papers(count, style));
}

std::string write_mailbox(const ScratchDirectory& directory, int count, const Style& style) {
  World world(style);
  std::string text;
  for (int number = 0; number < count; ++number) text += message(world, number);
  const std::string name = style.name + "-inbox-" + to_string(count);
  directory.write(name, text);
  return directory.write(name + ".msf", "");
}

std::string write_bookmarks(const ScratchDirectory& directory, int count, const Style& style) {
  constexpr int links_per_folder = 25;
  World world(style);
  std::string text = "<DL><p>\n";
  for (int number = 0, depth = 0; number < count; ++number) {
    if (number % links_per_folder == 0) {
      // Closes folders until at most up_to are open, then one more is opened, so the depth never
      // exceeds 4. At depth 3 with up_to = 1, two are closed and the new folder is at depth 2.
      for (const int up_to = world.dice.between(0, 3); depth > up_to; --depth) text += "</DL><p>\n";
      text += "<DT><H3>" + capitalised(world.topics.draw(world.dice)) + "</H3>\n<DL><p>\n";
      ++depth;
    }
    text += "<DT><A HREF=\"https://www." + world.people.draw(world.dice) + ".org/";
    text += world.words.draw(world.dice) + "/" + to_string(number) + "\">";
    text += world.phrase(2, 8) + "</A>\n";
  }
  return directory.write(style.name + "-bookmarks-" + to_string(count) + ".html", text);
}

std::string write_image_tree(const ScratchDirectory& directory, int count, const Style& style) {
  constexpr int images_per_album = 100;
  constexpr int albums_per_year = 40;
  World world(style);
  const std::string root = style.name + "-images-" + to_string(count);
  std::string album_path;
  for (int number = 0; number < count; ++number) {
    const int album = number / images_per_album;
    if (number % images_per_album == 0) {
      // Image 4100 is in album 41, which belongs to 2000 + 41 / 40 = 2001. The album number at the
      // end keeps paths apart when a topic is drawn twice.
      album_path = root + "/" + to_string(2000 + album / albums_per_year) + "/" +
                   world.topics.draw(world.dice) + " " + to_string(album);
    }
    directory.write(album_path + "/img_" + to_string(number) + ".jpg", "");
  }
  return directory / root;
}

// With a count of 8, four objects have n = 4 and the others the ranges 4 .. 8, 3 .. 7, 2 .. 6 and
// 1 .. 5, which are all different and all hold 4. An odd count gives one object fewer, as half is
// rounded down.
std::string write_nodes_over_one(const ScratchDirectory& directory, int count) {
  const int half = count / 2;
  std::string text;
  for (int number = 0; number < half; ++number) text += "mk n = " + to_string(half) + "\n";
  for (int below = 0; below < half; ++below) {
    text += "mk n in " + to_string(half - below) + " .. " + to_string(2 * half - below) + "\n";
  }
  const std::string name = "nodes-over-one-" + to_string(count);
  directory.write(name + ".ctx", text);
  return directory / name;
}

}  // namespace velkaro::bench
