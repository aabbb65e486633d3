#include "source/mail/address_list.h"

#include <utility>

namespace velkaro::Nsmail_p {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view blanks = " \t\r\n";
constexpr std::string_view specials = "<>@,;:";
constexpr std::string_view atom_ends = " \t\r\n()<>[]:;@\\,\"";

// A piece of a header between its spaces and comments. The dots of a dotted atom such as
// "john.doe" stay inside it, since the grammar allows spaces around them only in its obsolete
// forms, which read the same once the pieces are joined.
struct Lexeme {
  enum Kind { atom, quoted, literal, special };
  Kind kind;
  std::string_view text;  // a quoted string and a domain literal with their delimiters
};

// Where the text that opens at `open` closes with `close`, just past it; npos if it never does. A
// backslash escapes the character after it. Comments nest.
std::size_t past_closing(std::string_view header, std::size_t open, char close) {
  const bool nests = header[open] == '(';
  std::size_t depth = 1;
  for (std::size_t at = open + 1; at < header.size(); ++at) {
    if (header[at] == '\\') {
      ++at;
    } else if (nests && header[at] == '(') {
      ++depth;
    } else if (header[at] == close && --depth == 0) {
      return at + 1;
    }
  }
  return npos;
}

// The pieces of a header, or nothing if a comment, quoted string or domain literal is never closed
// or a bracket or backslash stands alone.
std::optional<std::vector<Lexeme>> lexemes_of(std::string_view header) {
  std::vector<Lexeme> lexemes;
  for (std::size_t at = header.find_first_not_of(blanks); at < header.size();
       at = header.find_first_not_of(blanks, at)) {
    const char first = header[at];
    std::size_t end = at + 1;
    if (first == '(' || first == '"' || first == '[') {
      end = past_closing(header, at, first == '(' ? ')' : first == '"' ? '"' : ']');
      if (end == npos) return std::nullopt;
    } else if (first == ')' || first == ']' || first == '\\') {
      return std::nullopt;
    } else if (specials.find(first) == npos) {
      end = std::min(header.find_first_of(atom_ends, at), header.size());
    }
    const std::string_view text = header.substr(at, end - at);
    at = end;
    if (first == '(') continue;
    const Lexeme::Kind kind = first == '"'                   ? Lexeme::quoted
                              : first == '['                 ? Lexeme::literal
                              : specials.find(first) != npos ? Lexeme::special
                                                             : Lexeme::atom;
    lexemes.push_back({kind, text});
  }
  return lexemes;
}

// Reads an address list from its pieces. Each step answers whether the pieces from the current one
// on begin with what it reads; a step that answers false may leave the position anywhere.
class AddressList {
 public:
  explicit AddressList(std::vector<Lexeme> lexemes) : lexemes_(std::move(lexemes)) {}

  // address-list: addresses between commas, where the obsolete form allows empty ones.
  std::optional<std::vector<std::string>> read() {
    for (skip_commas(); !at_end(); skip_commas()) {
      if (!address() || !(at_end() || take(','))) return std::nullopt;
    }
    return std::move(found_);
  }

 private:
  // address: a group, or else a mailbox.
  bool address() {
    const std::size_t start = position_;
    if (phrase() && take(':')) return group_rest();
    position_ = start;
    return mailbox();
  }

  // What follows the colon of a group: its mailboxes between commas, up to its semicolon.
  bool group_rest() {
    for (skip_commas(); !take(';'); skip_commas()) {
      if (!mailbox() || !(at(';') || take(','))) return false;
    }
    return true;
  }

  // mailbox: a display name and an address in angle brackets, or else a bare address.
  bool mailbox() {
    const std::size_t start = position_;
    phrase();
    if (take('<')) return angle_address_rest();
    position_ = start;
    auto address = address_spec();
    if (!address) return false;
    found_.push_back(std::move(*address));
    return true;
  }

  // What follows "<": nothing for the null address, or else a route, an address and ">".
  bool angle_address_rest() {
    if (take('>')) return true;
    if ((at('@') || at(',')) && !route()) return false;
    auto address = dotted(Lexeme::quoted);
    if (!address) return false;
    if (take('@')) {
      const auto domain = this->domain();
      if (!domain) return false;
      address->append("@").append(*domain);
    }
    if (!take('>')) return false;
    found_.push_back(std::move(*address));
    return true;
  }

  // obs-route: the hosts that a message was to pass through, such as "@relay1,@relay2:". No
  // address.
  bool route() {
    while (!take(':')) {
      if (take(',')) continue;
      if (!take('@') || !domain()) return false;
    }
    return true;
  }

  // addr-spec: a local part, "@" and a domain.
  std::optional<std::string> address_spec() {
    auto local = dotted(Lexeme::quoted);
    if (!local || !take('@')) return std::nullopt;
    const auto domain = this->domain();
    if (!domain) return std::nullopt;
    return local->append("@").append(*domain);
  }

  // domain: atoms joined by dots, or a literal such as [10.0.0.1].
  std::optional<std::string> domain() {
    if (at_kind(Lexeme::literal)) return std::string(lexemes_[position_++].text);
    return dotted(Lexeme::atom);
  }

  // Atoms, and words of the other kind, of which each two are joined by a dot. A dot may have
  // spaces or comments around it, as in the obsolete forms, and is kept without them.
  std::optional<std::string> dotted(Lexeme::Kind other) {
    if (!at_kind(Lexeme::atom) && !at_kind(other)) return std::nullopt;
    std::string text(lexemes_[position_++].text);
    while ((at_kind(Lexeme::atom) || at_kind(other)) &&
           (text.ends_with('.') || lexemes_[position_].text.starts_with('.'))) {
      text += lexemes_[position_++].text;
    }
    return text;
  }

  // phrase: the words of a display name or of the name of a group. Answers whether there was one.
  bool phrase() {
    const std::size_t start = position_;
    while (at_kind(Lexeme::atom) || at_kind(Lexeme::quoted)) ++position_;
    return position_ > start;
  }

  void skip_commas() {
    while (take(',')) continue;
  }

  bool at_end() const { return position_ == lexemes_.size(); }
  bool at_kind(Lexeme::Kind kind) const { return !at_end() && lexemes_[position_].kind == kind; }
  bool at(char special) const {
    return at_kind(Lexeme::special) && lexemes_[position_].text.front() == special;
  }
  bool take(char special) {
    if (!at(special)) return false;
    ++position_;
    return true;
  }

  std::vector<Lexeme> lexemes_;
  std::size_t position_ = 0;
  std::vector<std::string> found_;
};

}  // namespace

std::optional<std::vector<std::string>> address_list(std::string_view header) {
  auto lexemes = lexemes_of(header);
  if (!lexemes) return std::nullopt;
  return AddressList(std::move(*lexemes)).read();
}

}  // namespace velkaro::Nsmail_p
