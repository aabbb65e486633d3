#include "source/bookmarks.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "src/platform/files.h"
#include "src/platform/pattern.h"
#include "src/support/common.h"
#include "src/support/launchers.h"

namespace velkaro::Bookmarks {
namespace {

constexpr std::string_view link_mark = "HREF=\"";

enum Group { target_group = 1, title_group, folder_group };

const Pattern& link_or_folder_or_end() {
  static const Pattern pattern(R"re(HREF="\([^"]+\)"[^>]*>\([^<]+\)<)re"
                               R"re(\|<H3[^>]*>\([^<]+\)<)re"
                               R"re(\|\(</DL>\))re");
  return pattern;
}

// Reports the links that the pattern passes over. The page is searched without its line ends, so
// the file is read once more when a line number is first needed.
class SkippedLinks {
 public:
  SkippedLinks(std::string path, std::string_view page) : path_(std::move(path)), page_(page) {}

  void report_between(std::size_t begin, std::size_t end) {
    const std::string_view text = page_.substr(0, end);
    for (auto at = text.find(link_mark, begin); at < end; at = text.find(link_mark, at + 1)) {
      Fields::report_dropped(path_, line_of(at));
    }
  }

 private:
  // The offsets must come in increasing order.
  std::size_t line_of(std::size_t offset) {
    if (!file_) file_ = read_file(path_);
    const std::string& file = *file_;
    for (; in_file_ < file.size() && in_page_ <= offset; ++in_file_) {
      if (file[in_file_] == '\n') {
        ++line_;
      } else if (file[in_file_] != '\r' || file[in_file_ + 1] != '\n') {
        ++in_page_;
      }
    }
    return line_;
  }

  std::string path_;
  std::string_view page_;
  std::optional<std::string> file_;
  std::size_t in_file_ = 0;
  std::size_t in_page_ = 0;
  std::size_t line_ = 1;
};

RecordPart link_part(const std::string& target, const std::string& title,
                     const std::vector<std::string_view>& folders) {
  FieldList fields{{"url", Vlist{target}}, {"title", Vlist{title}}};
  std::for_each_n(folders.rbegin(), std::min(folders.size(), max_folders),
                  [&](std::string_view name) { fields.push_back({"", Vatom{std::string(name)}}); });
  return {target, title, std::move(fields)};
}

}  // namespace

void get_parts(const std::string& path, const Fields::PartSink& sink) {
  const std::string page = Common::string_of_file(path);
  SkippedLinks skipped(path, page);
  std::vector<std::string_view> folders;
  std::size_t position = 0;
  while (const auto match = link_or_folder_or_end().search(page, position)) {
    skipped.report_between(position, match->begin);
    if (const auto target = match->groups[target_group]) {
      sink(link_part(std::string(*target), std::string(*match->groups[title_group]), folders));
    } else if (const auto folder = match->groups[folder_group]) {
      folders.push_back(*folder);
    } else if (!folders.empty()) {
      folders.pop_back();
    }
    position = match->end;
  }
  skipped.report_between(position, page.size());
}

KindPtr<Source> Src() {
  return Fields::Make(
      {get_parts},
      {.suffixes = {"html", "htm"},
       .content_of_path_ref = [](auto&, auto&) { return Tokens{Token::Ident{"bookmark"}}; },
       .open_ref = [](auto&, const std::string& target) { Common::mozilla(target); }});
}

}  // namespace velkaro::Bookmarks
