/*
 * Builds the text of a BibTeX file from the contents that begin with "bibitem", which name an
 * entry by file, key and occurrence. The items are sorted by key first, then filled in through
 * pointers as their source files are read, and last joined in the sorted order. The source files
 * are read anew at each update, so the output follows their present state.
 */
#include "well/wbibtex.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "source/bibtex/parser.h"
#include "src/platform/files.h"
#include "src/support/common.h"
#include "well/file_well.h"

namespace velkaro::Wbibtex {
namespace {

struct Item {
  std::string file;
  std::string key;
  std::int64_t occurrence;  // the number of earlier entries of the file with that key
  std::string text = {};    // empty until the entry is found
};

std::optional<Item> item_of(const Tokens& tokens) {
  TokenStream content = Syntax::of_list(tokens);
  if (!content.accept("bibitem")) return std::nullopt;
  std::string file = expect_string(content);
  std::string key = expect_string(content);
  // Without a number the occurrence is 0, the first entry with that key.
  const std::int64_t occurrence = content.take<Token::Int>().value_or(Token::Int{0}).value;
  return Item{std::move(file), std::move(key), occurrence};
}

// Whether the braces pair up for BibTeX, which, unlike our reader, counts the escaped ones too.
bool is_balanced(std::string_view value) {
  std::size_t depth = 0;
  for (const char c : value) {
    if (c == '{') ++depth;
    // A closing brace at depth 0 fails at once, so "}{" is unbalanced although its counts agree.
    // The wrapped depth is not used after that.
    if (c == '}' && depth-- == 0) return false;
  }
  return depth == 0;
}

std::string with_escaped_braces_spelled_out(std::string_view value) {
  std::string spelled;
  while (!value.empty()) {
    const std::string_view next = Bibtex_l::token(value).text;
    spelled += next == "\\{" ? "\\textbraceleft{}" : next == "\\}" ? "\\textbraceright{}" : next;
    value.remove_prefix(next.size());
  }
  return spelled;
}

std::string field_line(const Bibtex_p::RawField& raw) {
  const Field field = Bibtex_p::normalise(raw);
  // A description drops a year or number that is no integer, but a citation needs it.
  std::string value = std::holds_alternative<Vflag>(field.value) ? Bibtex_l::squeeze(raw.value)
                                                                 : Fields::text_of(field.value);
  // Escaped braces that pair up are kept. A lone one, as in "\{a", leaves depth 1 and would upset
  // the braces put around the value, so it becomes "\textbraceleft{}a", whose own braces pair up.
  if (!is_balanced(value)) value = with_escaped_braces_spelled_out(value);
  return "    " + field.name + " = {" + value + "},\n";
}

// The result is not empty even for an entry without fields, so an empty Item::text can stand for
// an entry that was not found.
std::string entry_text(const Bibtex_p::Entry& entry) {
  std::string text = "@" + entry.type + "{" + entry.key + ",\n";
  for (const Bibtex_p::RawField& field : entry.fields) text += field_line(field);
  return text += "}\n\n";
}

// Finds the texts of all the items of one file in one reading.
void fetch(const std::string& file, const std::vector<Item*>& items) {
  // The items of a missing file keep their empty texts, and text() reports them while the other
  // files still contribute.
  if (!file_exists(file)) return;
  struct Wanted {
    std::multimap<std::int64_t, Item*> by_occurrence;
    std::int64_t seen = 0;
  };
  // The keys are views into the items' own strings, so the items must stay in place and unchanged
  // while this map is in use.
  std::unordered_map<std::string_view, Wanted> by_key;
  for (Item* item : items) by_key[item->key].by_occurrence.emplace(item->occurrence, item);

  for (Bibtex_l::Buffer buffer(file); buffer.skip_to_start();) {
    const std::optional<Bibtex_p::Entry> entry = Bibtex_p::entry(buffer);
    const auto wanted = entry ? by_key.find(entry->key) : by_key.end();
    if (wanted == by_key.end()) continue;
    // The count goes up at each entry with a wanted key, matched or not. For occurrence 1, the
    // first such entry looks up 0 and finds nothing, and the second looks up 1 and fills the item.
    // Several items may ask for the same occurrence, and all of them get the text.
    auto [next, end] = wanted->second.by_occurrence.equal_range(wanted->second.seen++);
    for (; next != end; ++next) next->second->text = entry_text(*entry);
  }
}

void fetch_all(std::vector<Item>& items) {
  // Grouping by file lets fetch read a file once for all its items. The pointers hold as long as
  // the vector is neither resized nor reordered.
  std::map<std::string, std::vector<Item*>> by_file;
  for (Item& item : items) by_file[item.file].push_back(&item);
  for (const auto& [file, its_items] : by_file) fetch(file, its_items);
}

class WbibtexKind final : public FileWellKind {
 public:
  explicit WbibtexKind(Param param) : param_(std::move(param)) {}

 private:
  void check_path(const std::string& path) const override {
    if (!path.ends_with("bib")) throw InvalidArgument("Wbibtex.make: invalid path");
  }

  std::string text(const std::string& path, const Well::Contents& contents) const override {
    std::vector<Item> items = Common::mapfilter(item_of, contents);
    std::ranges::reverse(items);
    // This must come before fetch_all, which points into the vector. Items with equal keys keep
    // the reversed order.
    std::ranges::stable_sort(items, {}, &Item::key);
    fetch_all(items);

    std::string entries;
    for (const Item& item : items) {
      if (item.text.empty()) report_left_out(path, item.key, "which is not in " + item.file);
      entries += item.text;
    }
    return entries;
  }

  void open(const std::string& path) const override { param_.cmd_open(path); }

  Param param_;
};

}  // namespace

KindPtr<Well> Make(Param param) { return std::make_shared<WbibtexKind>(std::move(param)); }

}  // namespace velkaro::Wbibtex
