#include "bench/workloads.h"

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "src/support/text.h"

namespace velkaro::bench {
namespace {

using std::to_string;

class Dice {
 public:
  explicit Dice(unsigned seed) : random_(seed) {}
  int between(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }
  double fraction() { return static_cast<double>(random_()) / (std::mt19937::max() + 1.0); }

 private:
  std::mt19937 random_;
};

std::string made_up_word(Dice& dice) {
  constexpr std::string_view consonants = "bcdfghjklmnprstvwz";
  constexpr std::string_view vowels = "aeiou";
  std::string word;
  for (int i = dice.between(0, 1), end = i + dice.between(4, 11); i < end; ++i) {
    const std::string_view letters = i % 2 == 0 ? consonants : vowels;
    word += letters[dice.between(0, static_cast<int>(letters.size()) - 1)];
  }
  return word;
}

std::string capitalised(std::string word) {
  word.front() = to_upper(word.front());
  return word;
}

// Distinct words, of which the n-th is drawn with a weight of 1/n.
class Vocabulary {
 public:
  Vocabulary(std::size_t size, unsigned seed) {
    Dice dice(seed);
    for (std::set<std::string> known; words_.size() < size;) {
      const std::string word = made_up_word(dice);
      if (!known.insert(word).second) continue;
      words_.push_back(word);
      weights_.push_back(weights_.back() + 1.0 / static_cast<double>(words_.size()));
    }
  }

  const std::string& draw(Dice& dice) const {
    const auto above = std::ranges::upper_bound(weights_, dice.fraction() * weights_.back());
    return words_[above - weights_.begin() - 1];
  }

  std::vector<std::string> draw(Dice& dice, int count) const {
    std::vector<std::string> drawn(count);
    std::ranges::generate(drawn, [&] { return draw(dice); });
    return drawn;
  }

 private:
  std::vector<std::string> words_;
  std::vector<double> weights_ = {0};  // of all the words before each
};

struct World {
  Dice dice{1};
  Vocabulary words{60'000, 2};
  Vocabulary people{80'000, 3};
  Vocabulary topics{5'000, 4};
  Vocabulary places{800, 5};

  std::string phrase(int fewest, int most) {
    return join(words.draw(dice, dice.between(fewest, most)), " ");
  }
  std::string address() {
    const std::string& person = people.draw(dice);
    return person + "@" + person.substr(0, 2) + "mail.org";
  }
};

Article article(World& world, int number) {
  Dice& dice = world.dice;
  Article a;
  const std::vector<std::string> people = world.people.draw(dice, dice.between(1, 4));
  for (const std::string& name : people) {
    a.authors.push_back(capitalised(name) + ", " + to_upper(name.back()) + ".");
  }
  a.title = world.words.draw(dice, dice.between(5, 12));
  const std::string& place = world.places.draw(dice);
  a.journal = {"journal", "of", place, place.substr(1, 3) + "ology"};
  a.keywords = world.topics.draw(dice, 3);
  a.volume = dice.between(1, 120);
  const int first_page = dice.between(1, 900);
  a.pages = to_string(first_page) + "--" + to_string(first_page + dice.between(1, 40));
  a.year = dice.between(1980, 2009);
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
  return text + "Content-Length: " + to_string(body.size()) + "\n\n" + body + "\n";
}

}  // namespace

std::vector<Article> articles(int count) {
  World world;
  std::vector<Article> all;
  all.reserve(count);
  for (int number = 0; number < count; ++number) all.push_back(article(world, number));
  return all;
}

std::string write_bibliography(const ScratchDirectory& directory, int count) {
  std::string text;
  for (const Article& a : articles(count)) {
    text += "@article{" + a.key + ",\n  author = {" + join(a.authors, " and ") + "},\n  title = {" +
            join(a.title, " ") + "},\n  journal = {" + join(a.journal, " ") + "},\n  keywords = {" +
            join(a.keywords, ", ") + "},\n  volume = " + to_string(a.volume) + ",\n  pages = {" +
            a.pages + "},\n  year = " + to_string(a.year) + "\n}\n\n";
  }
  return directory.write("articles-" + to_string(count) + ".bib", text);
}

std::string write_mailbox(const ScratchDirectory& directory, int count) {
  World world;
  std::string text;
  for (int number = 0; number < count; ++number) text += message(world, number);
  directory.write("inbox-" + to_string(count), text);
  return directory.write("inbox-" + to_string(count) + ".msf", "");
}

std::string write_bookmarks(const ScratchDirectory& directory, int count) {
  constexpr int links_per_folder = 25;
  World world;
  std::string text = "<DL><p>\n";
  for (int number = 0, depth = 0; number < count; ++number) {
    if (number % links_per_folder == 0) {
      for (const int up_to = world.dice.between(0, 3); depth > up_to; --depth) text += "</DL><p>\n";
      text += "<DT><H3>" + capitalised(world.topics.draw(world.dice)) + "</H3>\n<DL><p>\n";
      ++depth;
    }
    text += "<DT><A HREF=\"https://www." + world.people.draw(world.dice) + ".org/";
    text += world.words.draw(world.dice) + "/" + to_string(number) + "\">";
    text += world.phrase(2, 8) + "</A>\n";
  }
  return directory.write("bookmarks-" + to_string(count) + ".html", text);
}

std::string write_image_tree(const ScratchDirectory& directory, int count) {
  constexpr int images_per_album = 100;
  constexpr int albums_per_year = 40;
  const std::string root = "images-" + to_string(count);
  for (int number = 0; number < count; ++number) {
    const int album = number / images_per_album;
    directory.write(root + "/" + to_string(2000 + album / albums_per_year) + "/album " +
                        to_string(album) + "/img_" + to_string(number) + ".jpg",
                    "");
  }
  return directory / root;
}

}  // namespace velkaro::bench
