// The outside programs that open objects. Each is started without a shell, so a name reaches it as
// one argument whatever it holds. A program that is missing or fails is not reported.
#pragma once

#include <string>

namespace velkaro::Common {

// The editor, at the first occurrence of a text in a file.
void xemacs(const std::string& file, const std::string& search);

// Passes a URL to the running browser. The only launcher that waits for its program.
void mozilla(const std::string& url);

// The image viewer and the audio player.
void gqview(const std::string& file);
void xmms(const std::string& file);

// Their counterparts under Cygwin, which are Windows programs.
void acdsee_cygwin(const std::string& file);
void winamp_cygwin(const std::string& file);

// The Windows form of a path under /cygdrive/c/. Throws InvalidArgument if it is too short for
// that.
std::string cyg2win(const std::string& path);

}  // namespace velkaro::Common
