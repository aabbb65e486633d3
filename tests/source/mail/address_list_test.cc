#include "source/mail/address_list.h"

#include <gtest/gtest.h>

#include <random>

#include "source/mail/address_lexemes.h"
#include "src/support/text.h"

namespace velkaro {
namespace {

using Cases = std::pair<std::string_view, std::string_view>[];

// The pieces joined by spaces, each stray one marked with "!".
std::string pieces(std::string_view header) {
  std::vector<std::string> shown;
  for (const Nsmail_p::Lexeme& piece : Nsmail_p::lexemes_of(header)) {
    shown.push_back((piece.kind == Nsmail_p::Lexeme::stray ? "!" : "") + std::string(piece.text));
  }
  return join(shown, " ");
}

TEST(AddressLexemes, WhatNeverClosesOpensNothing) {
  const Cases cases = {
      {R"(a.b@c.d <x>, "q \" (r" [1.2\]] ; :)", R"(a.b @ c.d < x > , "q \" (r" [1.2\]] ; :)"},
      // Comments nest and vanish; quotes and brackets are plain characters in them.
      {"a(b(c)d)e", "a e"},
      {R"((a "b) c" d))", R"(c !" d !))"},
      {R"("(" (b)))", R"("(" !))"},
      // A comment that never closes runs to the end, whatever it holds.
      {"((a) b", ""},
      {"a (b) (c, \"d\" e", "a"},
      {R"(a (b \) c)", "a"},
      // A quote or bracket that never closes is a stray character, and those after it open what
      // they close.
      {R"("a" "b)", R"("a" !" b)"},
      {R"("a\" b)", R"(!" a !\" b)"},
      {"[1.2] [3", "[1.2] ![ 3"},
      {"a] b)", "a !] b !)"},
      // Outside quotes and comments a backslash takes the character after it.
      {R"(a\(b) c\)", R"(a !\( b !) c !\)"},
      {"", ""},
      {" \t", ""},
  };
  for (const auto& [header, expected] : cases) EXPECT_EQ(pieces(header), expected) << header;
}

// The pieces as a reader finds them that looks ahead to the end of the header from each opening:
// slow, and plainly right.
std::string pieces_looking_ahead(std::string_view header) {
  const auto past_closing = [&](std::size_t open, char close) {
    for (std::size_t at = open + 1, depth = 1; at < header.size(); ++at) {
      if (header[at] == '\\') {
        ++at;
      } else if (close == ')' && header[at] == '(') {
        ++depth;
      } else if (header[at] == close && --depth == 0) {
        return at + 1;
      }
    }
    return std::string_view::npos;
  };
  std::vector<std::string> shown;
  for (std::size_t at = 0; at < header.size();) {
    const char first = header[at];
    std::size_t end = at + 1;
    bool stray = std::string_view(")]\\").find(first) != std::string_view::npos;
    if (first == ' ') {
      ++at;
      continue;
    }
    if (first == '(') {
      at = std::min(past_closing(at, ')'), header.size());
      continue;
    }
    if (first == '"' || first == '[') {
      end = past_closing(at, first == '"' ? '"' : ']');
      stray = end == std::string_view::npos;
      if (stray) end = at + 1;
    }
    if (first == '\\') end = std::min(at + 2, header.size());
    if (std::string_view(" ()<>[]:;@\\,\"").find(first) == std::string_view::npos) {
      end = std::min(header.find_first_of(" ()<>[]:;@\\,\"", at), header.size());
    }
    shown.push_back((stray ? "!" : "") + std::string(header.substr(at, end - at)));
    at = end;
  }
  return join(shown, " ");
}

TEST(AddressLexemes, AreThoseOfAReaderThatLooksAhead) {
  constexpr std::string_view alphabet = R"x(()"\[]a @,;:<>)x";
  std::mt19937 random(24);
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  for (int i = 0; i < 50'000; ++i) {
    std::string header(length(random), ' ');
    for (char& c : header) c = alphabet[letter(random)];
    ASSERT_EQ(pieces(header), pieces_looking_ahead(header)) << header;
  }
}

// The entries joined by " | ": the addresses of each, "-" for none, or "?" and the text of one
// that the grammar does not read.
std::string read(std::string_view header) {
  std::vector<std::string> shown;
  for (const auto& entry : Nsmail_p::address_list(header)) {
    shown.push_back(!entry.unread.empty()     ? "?" + std::string(entry.unread)
                    : entry.addresses.empty() ? "-"
                                              : join(entry.addresses, ", "));
  }
  return join(shown, " | ");
}

TEST(AddressList, ReadsMailboxesAndGroups) {
  const Cases cases = {
      {"pete@silly.test", "pete@silly.test"},
      {R"("Joe Q. Public" <john.q.public@example.com>, Mary Smith <mary@x.test>, Who? <one@y.test>)",
       "john.q.public@example.com | mary@x.test | one@y.test"},
      {R"(<boss@nil.test>, "Giant; \"Big\" Box" <sysservices@example.net>)",
       "boss@nil.test | sysservices@example.net"},
      {R"("someone@example.org" <matmail>, root <"a b">)", R"(matmail | "a b")"},
      {R"("j doe"@example.org, 007@[10.0.0.1], x@[1.2.3.\]])",
       R"("j doe"@example.org | 007@[10.0.0.1] | x@[1.2.3.\]])"},
      {"MAILER DAEMON <>, <> (bounce)", "- | -"},
      // Comments nest, escape their parentheses and vanish from inside an address.
      {R"(Pete(A nice \) chap) <pete(his account)@silly.test(his host)>)", "pete@silly.test"},
      {R"-(a@b ((nested) \( c@d), "(not a comment)" <e@f>)-", "a@b | e@f"},
      {"(only a comment)", ""},
      {"", ""},
      // Groups give their members, and an empty group none. The end of the header closes one.
      {"A Group:Ed Jones <c@a.test>,joe@where.test,John <jdoe@one.test>;, z@z.test",
       "c@a.test | joe@where.test | jdoe@one.test | z@z.test"},
      {"unlisted-recipients:; (no To-header on input)", ""},
      {"Undisclosed recipients: , ;", ""},
      {"(Empty list)(start)Undisclosed recipients  :(nobody(I know))", ""},
      {"group: a@b, c@d", "a@b | c@d"},
      // Semicolons part entries as commas do, as some mail programs write them.
      {"friends: a@x.org; c@z.org; d@z.org", "a@x.org | c@z.org | d@z.org"},
      // The obsolete forms: a dotted phrase, routes, empty entries, spaces around dots.
      {"Joe Q. Public <john.q.public@example.com>", "john.q.public@example.com"},
      {"Mary Smith <@node.test,@[1.2.3.4]:mary@example.net>, , jdoe@test  . example ,",
       "mary@example.net | jdoe@test.example"},
      {"John Doe <jdoe@machine(comment).  example>, first . last @ host",
       "jdoe@machine.example | first.last@host"},
      {R"(=?utf-8?q?Ren=C3=A9?= <rene@x.test>)", "rene@x.test"},
  };
  for (const auto& [header, expected] : cases) EXPECT_EQ(read(header), expected) << header;
}

TEST(AddressList, AnEntryThatBreaksTheGrammarLeavesTheOthersRead) {
  const Cases cases = {
      // Outside angle brackets an address has a domain.
      {R"(Pete(A nice \) chap) <pete(his account)@silly.test(his host)>, root (Cron Daemon))",
       "pete@silly.test | ?root"},
      {"MAILER DAEMON <>, ann@x.org, Doe, John <j@host>", "- | ann@x.org | ?Doe | j@host"},
      {"Ann (ann@host)", "?Ann"},
      // A display name needs an address after it.
      {R"("Ann: home", a@x.org)", R"(?"Ann: home" | a@x.org)"},
      // A group holds no group.
      {"outer: inner: a@b;, c@d;", "?inner: a@b | c@d"},
      // Entries end at commas outside quotes, comments and angle brackets that close.
      {R"("Doe, John" <j@host>, (a, b) c@d, <@r1,@r2:e@f>, x y)", "j@host | c@d | e@f | ?x y"},
      {"Ann <a@b, c@d", "?Ann <a@b | c@d"},
      {"<a, <b@c>, d", "?<a | b@c | ?d"},
      // What opens must close, and what closes must have opened.
      {"(unclosed a@b, c@d", ""},
      {"a@b (unclosed, c@d", "a@b"},
      {R"("unclosed <a@b>, c@d)", R"(?"unclosed <a@b> | c@d)"},
      {"a@[unclosed, c@d", "?a@[unclosed | c@d"},
      {"a@b), a@b ], a@b>, c@d", "?a@b) | ?a@b ] | ?a@b> | c@d"},
      {R"(a\b@c, c@d)", R"(?a\b@c | c@d)"},
      // Pieces in the wrong places.
      {"<a@b> <c@d>, Ann <a@b@c>, <@relay a@b>, a b@c",
       "?<a@b> <c@d> | ?Ann <a@b@c> | "
       "?<@relay a@b> | ?a b@c"},
      {"a@, @b, a@b c, <a@>", "?a@ | ?@b | ?a@b c | ?<a@>"},
  };
  for (const auto& [header, expected] : cases) EXPECT_EQ(read(header), expected) << header;
}

}  // namespace
}  // namespace velkaro
