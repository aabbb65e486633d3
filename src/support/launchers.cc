/*
 * Builds command lines for desktop programs and hands them to the current Platform, as lists with
 * one entry per argument. Most go through start and run in the background, while mozilla waits.
 * Paths for the Windows programs pass through cyg2win first.
 */
#include "src/support/launchers.h"

#include <vector>

#include "src/platform/error.h"
#include "src/platform/pattern.h"
#include "src/platform/platform.h"
#include "src/support/text.h"

namespace velkaro::Common {
namespace {

void start(const std::vector<std::string>& command) {
  Platform::current().launch(command, Platform::Launch::in_background);
}

// A string literal of the editor's extension language.
std::string editor_string(const std::string& text) {
  std::string literal = "\"";
  for (const char c : text) {
    // Unescaped, a quote in the text would end the literal early and a backslash would alter what
    // follows: a"b becomes "a\"b".
    if (c == '\\' || c == '"') literal += '\\';
    literal += c;
  }
  return literal + '"';
}

}  // namespace

void xemacs(const std::string& file, const std::string& search) {
  start({"xemacs", "-eval",
         "(progn (find-file " + editor_string(file) + ") (search-forward " + editor_string(search) +
             "))"});
}

void mozilla(const std::string& url) {
  Platform::current().launch({"mozilla", "-remote", "openurl(" + url + ")"},
                             Platform::Launch::and_wait);
}

void gqview(const std::string& file) { start({"gqview", "-t", file}); }

void xmms(const std::string& file) { start({"xmms", file}); }

void acdsee_cygwin(const std::string& file) {
  start({"/cygdrive/c/Program Files/ACD Systems/ACDSee Trial Version/ACDSee.exe", "/v",
         cyg2win(file)});
}

void winamp_cygwin(const std::string& file) {
  start({"/cygdrive/c/Program Files/Winamp/winamp.exe", cyg2win(file)});
}

std::string cyg2win(const std::string& path) {
  constexpr std::string_view drive = "/cygdrive/c/";
  static const Pattern slash("/");
  // A shorter path would make substr throw its own out_of_range. A full one such as
  // /cygdrive/c/a/b.png becomes C:\a\b.png.
  if (path.size() < drive.size()) throw InvalidArgument("Common.cyg2win: invalid path: " + path);
  return "C:\\" + join(slash.split(std::string_view(path).substr(drive.size())), "\\");
}

}  // namespace velkaro::Common
