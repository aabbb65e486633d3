/*
 * Fills the look-ahead of a stream from its text or its list of tokens, skipping layout in a list,
 * and gathers tokens, counts and terms for callers.
 */
#include "src/syntax/token_stream.h"

#include <algorithm>
#include <iterator>

#include "src/syntax/lexer.h"

namespace velkaro {

void TokenStream::advance() {
  if (!text_.empty()) {
    std::string_view rest = std::string_view(text_).substr(position_);
    next_ = Lexer::token(rest);
    // The lexer shortens rest from the front, so what remains of it gives the new position.
    position_ = text_.size() - rest.size();
    return;
  }
  while (position_ < tokens_.size() && tokens_[position_].is_PP()) ++position_;
  // The token is moved out of the list, which is fine because the position never goes back. At the
  // end next_ stays empty, and peek returns null.
  if (position_ < tokens_.size()) next_ = std::move(tokens_[position_++]);
}

namespace Syntax {

TokenStream from_channel(std::istream& channel) {
  return from_string(std::string(std::istreambuf_iterator<char>(channel), {}));
}

Tokens list_of_stream(TokenStream& stream) {
  Tokens tokens;
  try {
    for (; !stream.at_end(); stream.junk()) tokens.push_back(*stream.peek());
  } catch (const Failure&) {
    return tokens;
  }
  return tokens;
}

std::size_t length(const Tokens& tokens) { return std::ranges::count_if(tokens, not_PP); }

std::vector<std::string> get_terms(const Tokens& tokens) {
  std::vector<std::string> terms;
  for (const Token& token : tokens) {
    if (const auto* term = token.as<Token::Term>()) terms.push_back(term->text);
  }
  return terms;
}

}  // namespace Syntax
}  // namespace velkaro
