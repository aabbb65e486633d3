/*
 * Assembles the kinds of sources and wells into two chains, each built once on the first call. The
 * helpers above them supply what the kinds are configured with: suffix tests, previews, the
 * commands that open a file, and the text formats of image collections and playlists. Several of
 * these depend on the platform, which is asked at each call through runs_on.
 */
#include "interface/chains.h"

#include <filesystem>
#include <initializer_list>
#include <numeric>
#include <string>
#include <string_view>

#include "source/bibtex/bibtex.h"
#include "source/bookmarks.h"
#include "source/dir.h"
#include "source/file.h"
#include "source/mail/nsmail.h"
#include "source/mp3/mp3.h"
#include "src/platform/platform.h"
#include "src/support/launchers.h"
#include "src/support/text.h"
#include "well/filelist.h"
#include "well/wbibtex.h"

namespace velkaro::Gneb {
namespace {

bool runs_on(std::string_view system) { return Platform::current().os_type() == system; }

// On Win32 and Cygwin the path is lowered first, so "A.Jpg" matches "jpg" there but not on Unix.
// The suffixes carry no dot, so they match any path that ends in these letters.
bool has_suffix(const std::string& path, std::initializer_list<std::string_view> suffixes) {
  // Every suffix that we look for is also listed in lower case.
  const bool ignores_case = runs_on("Win32") || runs_on("Cygwin");
  return ends_with_any(ignores_case ? lower_case(path) : path, suffixes);
}

bool is_image(const std::string& path) { return has_suffix(path, {"jpg", "JPG"}); }

void edit(const std::string& path) { Common::xemacs(path, ""); }

void view(const std::string& path) {
  if (runs_on("Cygwin")) Common::acdsee_cygwin(path);
  if (runs_on("Unix")) Common::gqview(path);
}

// A path as the viewer and the player know it.
std::string outside_path(const std::string& path) {
  return runs_on("Cygwin") ? Common::cyg2win(path) : path;
}

bool is_worth_importing(const std::string& path) {
  // With an error code, status does not throw: a path that is missing or can't be read gives a
  // status that is neither a directory nor a regular file, and the answer is false. Links are
  // followed, so a link to a directory counts as one.
  std::error_code unknown;
  const std::filesystem::file_status status = std::filesystem::status(path, unknown);
  return is_directory(status) ||
         (is_regular_file(status) &&
          has_suffix(path, {"bib", "msf", "jpeg", "jpg", "JPG", "html", "mp3"}));
}

Preview preview_of_file(const std::string& path) {
  if (is_image(path)) return preview::Image{path, ""};
  return preview::Text{path};
}

void open_file(const std::string& path) { is_image(path) ? view(path) : edit(path); }

// Each item is a quoted path on a line of its own, so a quote or a newline inside a path would
// break the format; hence the two forbidden characters. Header and footer are written on Unix
// only.
Filelist::Param image_collections() {
  static constexpr const char* header =
      "#GQview collection\n#created with GQview version 1.0.2\n#geometry: 527 216 440 450\n";
  return {
      .suffixes = {"ais", "gqv"},
      .header = [] { return runs_on("Unix") ? header : ""; },
      .footer = [] { return runs_on("Unix") ? "#end\n" : ""; },
      .item = [](const std::string& path) { return '"' + outside_path(path) + "\"\n"; },
      .file_compare = std::compare_three_way(),
      .cmd_open = view,
      .forbidden = "\n\"",
  };
}

// Paths stand unquoted here, one to a line, so only the newline has to be forbidden.
Filelist::Param playlists() {
  return {
      .suffixes = {"m3u"},
      .header = [] { return ""; },
      .footer = [] { return ""; },
      .item = [](const std::string& path) { return outside_path(path) + "\n"; },
      .file_compare = std::compare_three_way(),
      .cmd_open = Mp3::play,
      .forbidden = "\n",
  };
}

// The kinds in the order in which they are tried.
template <class Instance>
KindPtr<Instance> chain(std::initializer_list<KindPtr<Instance>> kinds) {
  // Folds from the right, starting with the last kind: {A, B, C} becomes Make(A, Make(B, C)). The
  // list must not be empty, since its last element is read before anything else.
  return std::accumulate(std::next(std::rbegin(kinds)), std::rend(kinds), *std::rbegin(kinds),
                         [](const KindPtr<Instance>& rest, const KindPtr<Instance>& kind) {
                           return KindUnion<Instance>::Make(kind, rest);
                         });
}

}  // namespace

KindPtr<Source> sources() {
  // Dir must come before File, the fallback for what no earlier kind takes. Opening a directory
  // does nothing.
  static const KindPtr<Source> Src = chain<Source>({
      Bibtex::Src(),
      Bookmarks::Src(),
      Nsmail::Src(),
      Mp3::Src(),
      Dir::Make({.filter = is_worth_importing, .cmd_open = [](const std::string& /*path*/) {}}),
      File::Make({.preview = preview_of_file, .cmd_open = open_file}),
  });
  return Src;
}

KindPtr<Well> wells() {
  static const KindPtr<Well> Wll = chain<Well>({
      Wbibtex::Make({.cmd_open = edit}),
      Filelist::Make(image_collections()),
      Filelist::Make(playlists()),
  });
  return Wll;
}

}  // namespace velkaro::Gneb
