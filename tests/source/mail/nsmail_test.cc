/*
 * Feeds mailbox texts to the mail source and compares the objects it makes, one for each message
 * whose headers are complete. The fixture writes the text to "Inbox" and imports "Inbox.msf"
 * beside it, so the messages come from the file without the extension. The tests go from whole
 * messages through single headers, address lists and years to cut-off headers, window edges and
 * updates. Most compare printed descriptions, in which quotes inside a string appear with a
 * backslash.
 */
#include "source/mail/nsmail.h"

#include <utime.h>

#include "src/platform/line_reader.h"
#include "tests/source/source_fixture.h"

namespace velkaro {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class Mailbox : public SourceFixture {
 protected:
  // The text must be written before the import, which reads it. Importing again within a test
  // starts over with a new source.
  Updates read(std::string_view text) {
    directory.write("Inbox", text);
    return import(Nsmail::Src(), "Inbox.msf", "");
  }
};

TEST_F(Mailbox, AMessageIsAnObject) {
  // The message holds several traps. The first Message-Id counts, though its value is folded onto
  // the next line, and the second is passed over. "From - " starts a message only at the start of
  // a line, and a Subject in the body is no header. The second message has no headers at all, and
  // still becomes an object with an empty ref.
  constexpr std::string_view text = R"(From - Mon May 03 09:05:07 2004
Message-Id:
 <007@host>
Date: Mon, 03 May 2004 09:05:07 +0200
From: Ann <ann@host>
Reply-To: other@host
Message-ID: <second@host>
Subject: Re: From - here
Content-Length: 1234

Subject: in the body, where From - starts nothing

From - Tue May 04 00:00:00 2004

)";
  for (const std::string& lines : {std::string(text), with_crlf(text)}) {
    const Updates updates = read(lines);
    EXPECT_THAT(refs(updates), ElementsAre("<007@host>", ""));
    EXPECT_THAT(descriptions(updates),
                ElementsAre(R"(date = 3 may 2004, time = 9:5:7, from is "ann@host", )"
                            R"(subject is "Re: From - here", length = 1234)",
                            ""));
    // The time stays as written: neither +0200 here nor GMT in the header cases shifts the clock.
    EXPECT_EQ(preview_of("<007@host>"), "Re: From - here, ann@host, 3 May 2004");
    EXPECT_EQ(preview_of(""), "?, ?, ?");
  }
  run("<007@host>", "open");
  EXPECT_THAT(platform.launched.at(0).back(),
              AllOf(HasSubstr("/Inbox\""), HasSubstr("<007@host>")));
}

TEST_F(Mailbox, Headers) {
  // A value that cannot be read, such as the date "yesterday" or the length "many", leaves out its
  // field and not the message. A fold becomes one space together with the blanks around it, while
  // other double blanks stay. An empty Subject gives an empty string, but an empty address header
  // gives the bare field name.
  const std::pair<std::string, std::string> cases[] = {
      {"DATE: 3 May 2004 9:05 GMT", "date = 3 may 2004, time = 9:5:0"},
      {"Date: Mon,\n 3 May 2004 23:59:01", "date = 3 may 2004, time = 23:59:1"},
      {"Date: yesterday\nContent-Length: many\n1 odd line\nsubject:x", R"(subject is "x")"},
      {"X-Note: a\n Subject: folded into another", ""},
      {"Subject: Order 007,  \n\t part  02", R"(subject is "Order 007, part  02")"},
      {"Subject:", R"(subject is "")"},
      {"From: first_last+tag@host (Doe, John)", R"(from is "first_last+tag@host")"},
      {"From: root (Cron Daemon)", R"(from is "root")"},
      {"From: Ann (ann@host)", R"(from is "Ann")"},
      {"To: \"a@old\" <a@new>,\n\t'o'neil@host'; 007@[10.0.0.1]",
       R"(to is "a@new, 'o'neil@host', 007@[10.0.0.1]")"},
      {R"(To: "Doe, John" <j@host>)", R"(to is "j@host")"},
      // The parenthesis of a smiley opens a comment, which never closes.
      {"To: :-( a@host, b@host", "to"},
      {"CC: ", "cc"},
      // A comment that never closes ends with its header, folded lines and all.
      {"To: ann@x.org (Ann,\n Smith\nCc: bo@y.org", R"(to is "ann@x.org", cc is "bo@y.org")"},
  };
  for (const auto& [headers, expected] : cases) {
    // The separator line before the headers and the blank line after them make each case a
    // complete message.
    EXPECT_THAT(descriptions(read("From - x\n" + headers + "\n\n")), ElementsAre(expected));
  }
}

TEST_F(Mailbox, Addresses) {
  const std::pair<std::string, std::string> cases[] = {
      {R"("Lindqvist, Per" <per@example.org>)", "per@example.org"},
      {R"("Moreau, H." <moreau@example.org>, yui@example.org)",
       "moreau@example.org, yui@example.org"},
      {R"("Say \"hi, all\"" <s@x.org>, t@y.org)", "s@x.org, t@y.org"},
      {R"("Ann \\" <a@x.org>, "Bo, B" <b@y.org>)", "a@x.org, b@y.org"},
      {R"("Per \"PL\" Lindqvist")", R"(Per \"PL\" Lindqvist)"},
      {R"("Ann <a@x.org>, b@y.org)", "a@x.org, b@y.org"},
      {R"("Ann (home" <a@x.org>, (b) b@y.org)", "a@x.org, b@y.org"},
      {R"("Ann: home", a@x.org (note: old), b@y.org)", "Ann: home, a@x.org, b@y.org"},
      {"undisclosed-recipients:;", ""},
      {"friends: a@x.org, Bo <b@y.org>; c@z.org", "a@x.org, b@y.org, c@z.org"},
      {"<@host1,@host2:user@host>, Ann <@relay: ann@host>", "user@host, ann@host"},
      {"MAILER DAEMON <>", ""},
      {"unlisted-recipients:; (no To-header on input)", ""},
      {R"(Pete(A nice \) chap) <pete(his account)@silly.test(his host)>)", "pete@silly.test"},
      {R"("someone@example.org" <matmail>, "Cron Daemon" <root>)", "matmail, root"},
      // An entry that breaks the rules is guessed alone, and the others read as they would.
      {R"(Pete(A nice \) chap) <pete(his account)@silly.test(his host)>, root (Cron Daemon))",
       "pete@silly.test, root"},
      {"MAILER DAEMON <>, ann@x.org, Doe, John <j@host>", "ann@x.org, Doe, j@host"},
      {"(Empty list)(start)Undisclosed recipients  :(nobody(I know))", ""},
      {"'Ann Smith' 'ann@host', first . last @ host (x, \"j doe\"@example.org y",
       "ann@host, first.last@host"},
      // A comment that never closes runs to the end of the header, over commas and comments.
      {"confused (about, being, french", "confused"},
      {"ann@x.org (Ann, Smith", "ann@x.org"},
      {"if@you (could, see (almost) agree", "if@you"},
      {"bob@y.org, it@is (brilliant (genius), and superb", "bob@y.org, it@is"},
      {"MAILER DAEMON <, Ann <@relay1,@relay2:ann@host, a@b <c@d, <e@f> g, Ann (h@i)",
       "ann@host, c@d, e@f, Ann"},
      {"John <middle> Doe <jdoe@machine.example>", "jdoe@machine.example"},
      {"Mary Smith\n <mary@x.test>,\n\t\"j doe\"@example.org",
       R"(mary@x.test, \"j doe\"@example.org)"},
  };
  for (const auto& [header, expected] : cases) {
    // A header without addresses prints as the bare name "to", not as an empty string.
    EXPECT_THAT(descriptions(read("From - x\nTo: " + header + "\n\n")),
                ElementsAre(expected.empty() ? "to" : "to is \"" + expected + '"'))
        << header;
  }
}

TEST_F(Mailbox, AShortYearIsReadInFull) {
  // The number of digits decides, not the value. Two digits from 50 on belong to the 1900s and
  // those below 50 to the 2000s; three digits count from 1900, so 104 is 2004; four digits are
  // taken as they are, so 0049 is the year 49.
  const std::pair<std::string, int> cases[] = {
      {"92", 1992},  {"50", 1950}, {"49", 2049},   {"04", 2004},
      {"104", 2004}, {"0049", 49}, {"2004", 2004},
  };
  for (const auto& [written, year] : cases) {
    EXPECT_THAT(
        descriptions(read("From - x\nDate: Fri, 25 Sep " + written + " 10:00:00 +0200\n\n")),
        ElementsAre("date = 25 sep " + std::to_string(year) + ", time = 10:0:0"))
        << written;
  }
}

TEST_F(Mailbox, AMessageWhoseHeadersAreCutOffIsReported) {
  EXPECT_THAT(descriptions(read("\nFrom - 1\nTo: a\nFrom - 2\nTo: b\n\nFrom - 3\nTo: c")),
              ElementsAre(R"(to is "b")"));
  EXPECT_THAT(reports,
              ElementsAre(dropped(directory / "Inbox", 2), dropped(directory / "Inbox", 7)));
}

TEST_F(Mailbox, LinesMayCrossTheEdgeOfTheWindow) {
  const std::string message = "\r\nFrom - x\r\nSubject: a\r\n b\r\n\r\n";
  for (std::size_t before_edge = 0; before_edge <= message.size(); ++before_edge) {
    // The message begins before_edge bytes before the end of the second window. Going from 0 to
    // its whole length puts that edge at each place in it, between "\r" and "\n" and inside the
    // fold too. The leading "\r\n" ends the line of x's, so that the separator starts a line.
    const std::string body(2 * LineReader::window_size - before_edge, 'x');
    EXPECT_THAT(descriptions(read(body + message)), ElementsAre(R"(subject is "a b")"));
  }
}

TEST_F(Mailbox, IsReadAgainWhenOnlyTheMessagesChange) {
  platform.time = 1000;
  EXPECT_THAT(shown(import(Nsmail::Src(), "Inbox.msf", "")), ElementsAre("make 1: "));
  const utimbuf long_ago{1, 1};
  // Sets the file at the source's url back to one second after the epoch, so that it cannot look
  // newly changed. The update must then come from the mailbox written next.
  utime(source->url().c_str(), &long_ago);
  directory.write("Inbox", "From - x\nMessage-ID: <1>\nTo: a\n\n");
  EXPECT_THAT(shown(source->update()), ElementsAre("remove 1", R"(make 2: to is "a")"));

  // The file name has no extension; the dot in the directory's name must not be taken for one.
  EXPECT_THROW(kind->make(directory.write("a.d/msf", ""))->init(), InvalidArgument);
}

}  // namespace
}  // namespace velkaro
