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

// The smaller of two collections is the beginning of the larger.
std::vector<Article> articles(int count);

// Each writes a collection and returns the path to import.
std::string write_bibliography(const ScratchDirectory& directory, int count);
std::string write_mailbox(const ScratchDirectory& directory, int count);
std::string write_bookmarks(const ScratchDirectory& directory, int count);
std::string write_image_tree(const ScratchDirectory& directory, int count);

}  // namespace velkaro::bench
