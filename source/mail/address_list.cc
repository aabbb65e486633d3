#include "source/mail/address_list.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "source/mail/address_lexemes.h"

namespace velkaro::Nsmail_p {
namespace {

// Reads an address list from its pieces, one entry at a time. Each step reads no further than the
// end of the current entry, and answers whether the pieces from the current one on begin with what
// it reads; a step that answers false may leave the position anywhere in the entry.
class AddressList {
 public:
  explicit AddressList(std::string_view header)
      : lexemes_(lexemes_of(header)), entry_end_(lexemes_.size()) {}

  std::vector<AddressEntry> read() {
    while (!at_end()) {
      if (take(',') || take(';')) continue;
      if (!group_name()) {
        read_entry();
        continue;
      }
      // The members of a group, up to its semicolon or the end of the header.
      for (skip_commas(); !at_end() && !take(';'); skip_commas()) read_entry();
    }
    return std::move(entries_);
  }

 private:
  // Reads the entry that starts here, and moves to its end.
  void read_entry() {
    const std::size_t start = position_;
    entry_end_ = end_of_entry(start);
    std::vector<std::string> found;
    if (mailbox(found) && at_end()) {
      entries_.push_back({std::move(found), {}});
    } else {
      entries_.push_back({{}, text_between(start, entry_end_)});
    }
    position_ = entry_end_;
    entry_end_ = lexemes_.size();
  }

  // The next comma or semicolon from `start` on, or the end, passing over what angle brackets hold
  // when they close, such as the commas of a route.
  std::size_t end_of_entry(std::size_t start) const {
    std::size_t at = start;
    while (at < lexemes_.size() && !lexemes_[at].is(',') && !lexemes_[at].is(';')) {
      at = lexemes_[at].is('<') ? past_angle(at) : at + 1;
    }
    return at;
  }

  // Just past the ">" that closes the "<" at `open`, or else just past that "<", when another "<"
  // or the end of the header comes first. Each piece is looked at once here, and once more at most
  // by the caller.
  std::size_t past_angle(std::size_t open) const {
    const auto rest = std::span(lexemes_).subspan(open + 1);
    const auto next = std::ranges::find_if(
        rest, [](const Lexeme& piece) { return piece.is('<') || piece.is('>'); });
    return next != rest.end() && next->is('>') ? open + 2 + (next - rest.begin()) : open + 1;
  }

  // The text of an entry, from the start of its first piece to the end of its last.
  std::string_view text_between(std::size_t begin, std::size_t end) const {
    const std::string_view first = lexemes_[begin].text;
    const std::string_view last = lexemes_[end - 1].text;
    return {first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())};
  }

  // Moves past the name of a group and its colon, if a group starts here.
  bool group_name() {
    const std::size_t start = position_;
    if (phrase() && take(':')) return true;
    position_ = start;
    return false;
  }

  // mailbox: a display name and an address in angle brackets, or else a bare address.
  bool mailbox(std::vector<std::string>& found) {
    const std::size_t start = position_;
    phrase();
    if (take('<')) return angle_address_rest(found);
    position_ = start;
    auto address = address_spec();
    if (!address) return false;
    found.push_back(std::move(*address));
    return true;
  }

  // What follows "<": nothing for the null address, or else a route, an address and ">".
  bool angle_address_rest(std::vector<std::string>& found) {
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
    found.push_back(std::move(*address));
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

  bool at_end() const { return position_ == entry_end_; }
  bool at_kind(Lexeme::Kind kind) const { return !at_end() && lexemes_[position_].kind == kind; }
  bool at(char special) const { return !at_end() && lexemes_[position_].is(special); }
  bool take(char special) {
    if (!at(special)) return false;
    ++position_;
    return true;
  }

  std::vector<Lexeme> lexemes_;
  std::size_t position_ = 0;
  std::size_t entry_end_;  // the end of the entry being read, else of the header
  std::vector<AddressEntry> entries_;
};

}  // namespace

std::vector<AddressEntry> address_list(std::string_view header) {
  return AddressList(header).read();
}

}  // namespace velkaro::Nsmail_p
