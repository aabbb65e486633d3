// Seeded collections that look like real ones: a few words and people everywhere, most of them
// rare.
#pragma once

#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace velkaro::bench {

struct Article {
  std::string key;
  std::vector<std::string> authors;
  std::vector<std::string> title;
  std::vector<std::string> journal;
  std::vector<std::string> keywords;
  int volume;
  std::string pages;
  int year;
};

class Dice;

// How the articles of a bibliography are made up.
struct Style {
  // A vocabulary: how its words are made, and how steeply their use falls off with their rank.
  struct Words {
    std::string (*make)(Dice&);
    double exponent;
  };

  std::string name;
  Words words;   // of titles, journals and keywords
  Words people;  // the authors' names
  int fewest_title_words, most_title_words;
  int fewest_authors, most_authors;

  // Short made-up words that alternate consonants and vowels, each drawn with a weight of 1/rank.
  static const Style& plain();
  // Words of syllables and clusters, some hyphenated, with a flatter use of words and a steeper one
  // of people; longer titles and more authors.
  static const Style& wordy();
};

// The smaller of two collections is the beginning of the larger.
std::vector<Article> articles(int count, const Style& style);

// Papers of large collaborations: articles as the style makes them, except that each has 3,000
// different authors, drawn as the style draws people.
std::vector<Article> collaboration_papers(int count, const Style& style);

// Each writes a collection and returns the path to import.
std::string write_bibliography(const ScratchDirectory& directory, int count, const Style& style);
std::string write_collaboration_papers(const ScratchDirectory& directory, int count,
                                       const Style& style);
std::string write_mailbox(const ScratchDirectory& directory, int count, const Style& style);
std::string write_bookmarks(const ScratchDirectory& directory, int count, const Style& style);
std::string write_image_tree(const ScratchDirectory& directory, int count, const Style& style);

// A text context file of `count` objects, half of them in one value and the others each in a range
// that holds it, so that as many nodes as objects lie over one large node. Returns its path without
// the extension.
std::string write_nodes_over_one(const ScratchDirectory& directory, int count);

}  // namespace velkaro::bench
