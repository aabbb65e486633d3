#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "src/syntax/token.h"

namespace velkaro {

// What every parser reads: tokens without layout, and one token of look-ahead.
//
// Text is cut only as far as it is looked at, so a Failure of the lexer surfaces where a parser
// reaches the bad byte.
class TokenStream {
 public:
  explicit TokenStream(std::string text) : text_(std::move(text)) {}
  explicit TokenStream(Tokens tokens) : tokens_(std::move(tokens)) {}

  // The next token, or null at the end. It is valid until it is consumed.
  const Token* peek() {
    if (!next_) advance();
    return next_ ? &*next_ : nullptr;
  }
  template <class Case>
  const Case* peek_as() {
    return peek() != nullptr ? next_->as<Case>() : nullptr;
  }
  bool at_end() { return peek() == nullptr; }

  // Consumes the next token.
  void junk() {
    peek();
    next_.reset();
  }

  // These consume the next token only if it is the one asked for.
  bool accept(Token::Symbol symbol) { return junk_if(peek() != nullptr && next_->is(symbol)); }
  bool accept(std::string_view ident) {
    return junk_if(peek() != nullptr && next_->is_ident(ident));
  }
  template <class Case>
  std::optional<Case> take() {
    if (peek_as<Case>() == nullptr) return std::nullopt;
    std::optional<Case> data = std::move(*next_->as<Case>());
    junk();
    return data;
  }

 private:
  void advance();
  bool junk_if(bool wanted) {
    if (wanted) junk();
    return wanted;
  }

  // At most one of the two sources is not empty; the position is in that one.
  std::string text_;
  Tokens tokens_;
  std::size_t position_ = 0;
  std::optional<Token> next_;
};

namespace Syntax {

inline TokenStream from_string(std::string text) { return TokenStream(std::move(text)); }
inline TokenStream of_list(Tokens tokens) { return TokenStream(std::move(tokens)); }
TokenStream from_channel(std::istream& channel);

// The tokens up to the end of the stream, or up to the first that cannot be read.
Tokens list_of_stream(TokenStream& stream);

inline bool not_PP(const Token& token) { return !token.is_PP(); }

// The number of tokens that are not layout.
std::size_t length(const Tokens& tokens);

// The texts of the terms among the tokens, in order.
std::vector<std::string> get_terms(const Tokens& tokens);

}  // namespace Syntax
}  // namespace velkaro
