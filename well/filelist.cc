/*
 * Builds the text of a list file from the contents that begin with "file". These are parsed into
 * sort keys and paths, ordered by the caller's comparison, and set between the caller's header and
 * footer. FileWellKind replaces the file only after text() returns, so a SyntaxError from a
 * malformed entry leaves the old list in place.
 */
#include "well/filelist.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "src/support/common.h"
#include "src/support/text.h"
#include "well/file_well.h"

namespace velkaro::Filelist {
namespace {

struct FileEntry {
  std::string sort_key;
  std::string path;
};

std::optional<FileEntry> entry_of(const Tokens& tokens) {
  TokenStream content = Syntax::of_list(tokens);
  if (!content.accept("file")) return std::nullopt;
  std::optional<std::string> key;
  while (content.accept(Token::Minus)) {
    if (!content.accept("k")) throw SyntaxError("");
    key = expect_string(content);
  }
  const std::string path = expect_string(content);
  // With -k "02" and path "b" the sort key is "02b"; with no -k it is "bb". The path thus
  // separates files that share a key.
  return FileEntry{key.value_or(path) + path, path};
}

class FilelistKind final : public FileWellKind {
 public:
  explicit FilelistKind(Param param) : param_(std::move(param)) {}

 private:
  void check_path(const std::string& path) const override {
    if (!ends_with_any(path, param_.suffixes)) {
      throw InvalidArgument("Filelist.make: invalid path: " + path);
    }
  }

  std::string text(const std::string& path, const Well::Contents& contents) const override {
    std::vector<FileEntry> entries = Common::mapfilter(entry_of, contents);
    // The sort is stable, so entries that compare equal keep this reversed order.
    std::ranges::reverse(entries);
    std::ranges::stable_sort(entries, [&](const FileEntry& a, const FileEntry& b) {
      return std::is_lt(param_.file_compare(a.sort_key, b.sort_key));
    });

    std::string list = param_.header();
    for (const FileEntry& entry : entries) {
      // If forbidden is empty, nothing is found and no path is left out.
      if (entry.path.find_first_of(param_.forbidden) == std::string::npos) {
        list += param_.item(entry.path);
      } else {
        report_left_out(path, entry.path, "whose name would break the list");
      }
    }
    return list += param_.footer();
  }

  void open(const std::string& path) const override { param_.cmd_open(path); }

  Param param_;
};

}  // namespace

KindPtr<Well> Make(Param param) { return std::make_shared<FilelistKind>(std::move(param)); }

}  // namespace velkaro::Filelist
