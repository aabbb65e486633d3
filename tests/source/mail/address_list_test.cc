#include "source/mail/address_list.h"

#include <gtest/gtest.h>

#include "src/support/text.h"

namespace velkaro {
namespace {

// The addresses joined by ", ", or "unread" when the header is not an address list.
std::string read(std::string_view header) {
  const auto addresses = Nsmail_p::address_list(header);
  return addresses ? join(*addresses, ", ") : "unread";
}

TEST(AddressList, ReadsMailboxesAndGroups) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"pete@silly.test", "pete@silly.test"},
      {R"("Joe Q. Public" <john.q.public@example.com>, Mary Smith <mary@x.test>, Who? <one@y.test>)",
       "john.q.public@example.com, mary@x.test, one@y.test"},
      {R"(<boss@nil.test>, "Giant; \"Big\" Box" <sysservices@example.net>)",
       "boss@nil.test, sysservices@example.net"},
      {R"("someone@example.org" <matmail>, root <"a b">)", R"(matmail, "a b")"},
      {R"("j doe"@example.org, 007@[10.0.0.1], x@[1.2.3.\]])",
       R"("j doe"@example.org, 007@[10.0.0.1], x@[1.2.3.\]])"},
      {"MAILER DAEMON <>, <> (bounce)", ""},
      // Comments nest, escape their parentheses and vanish from inside an address.
      {R"(Pete(A nice \) chap) <pete(his account)@silly.test(his host)>)", "pete@silly.test"},
      {R"-(a@b ((nested) \( c@d), "(not a comment)" <e@f>)-", "a@b, e@f"},
      {"(only a comment)", ""},
      {"", ""},
      // Groups give their members, and an empty group none.
      {"A Group:Ed Jones <c@a.test>,joe@where.test,John <jdoe@one.test>;, z@z.test",
       "c@a.test, joe@where.test, jdoe@one.test, z@z.test"},
      {"unlisted-recipients:; (no To-header on input)", ""},
      {"Undisclosed recipients: , ;", ""},
      // The obsolete forms: a dotted phrase, routes, empty entries, spaces around dots.
      {"Joe Q. Public <john.q.public@example.com>", "john.q.public@example.com"},
      {"Mary Smith <@node.test,@[1.2.3.4]:mary@example.net>, , jdoe@test  . example ,",
       "mary@example.net, jdoe@test.example"},
      {"John Doe <jdoe@machine(comment).  example>, first . last @ host",
       "jdoe@machine.example, first.last@host"},
      {R"(=?utf-8?q?Ren=C3=A9?= <rene@x.test>)", "rene@x.test"},
  };
  for (const auto& [header, expected] : cases) EXPECT_EQ(read(header), expected) << header;
}

TEST(AddressList, LeavesWhatIsNoAddressListUnread) {
  const std::string_view cases[] = {
      // Outside angle brackets an address has a domain.
      "root (Cron Daemon)",
      "Ann (ann@host)",
      // A display name needs an address after it.
      R"("Ann: home", a@x.org)",
      "Doe, John <j@host>",
      // A group is closed by a semicolon, followed by a comma, and holds no group.
      "group: a@b",
      "friends: a@x.org; c@z.org",
      "outer: inner: a@b;;",
      "'o'neil@host'; b@c",
      // What opens must close, and what closes must have opened.
      "(unclosed a@b",
      R"("unclosed <a@b>)",
      "a@[unclosed",
      "Ann <a@b",
      "a@b)",
      "a@b ]",
      "a@b>",
      R"(a\b@c)",
      // Pieces in the wrong places.
      "<a@b> <c@d>",
      "Ann <a@b@c>",
      "<@relay a@b>",
      "a b@c",
      "a@",
      "@b",
      "a@b c",
      "<a@>",
  };
  for (const std::string_view header : cases) EXPECT_EQ(read(header), "unread") << header;
}

}  // namespace
}  // namespace velkaro
