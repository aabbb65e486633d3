/*
 * Checks how dates and times are read, compared and simplified, and what words such as yesterday
 * mean. Fixed texts need no clock. Relative words depend on both the clock and the time zone, so
 * their fixture sets the zone, turns a local time into the fake platform's time, and puts the zone
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "src/logic/date.h"
#include "src/logic/time.h"
#include "tests/src/logic/in_text.h"
#include "tests/support/fake_platform.h"

namespace velkaro {
namespace {

using Dates = InText<Date>;
using Times = InText<Time>;

TEST(Date, Syntax) {
  // A day is not checked against its month, as 45 dec shows. Months have only their short names,
  // so january is left unread. A number before a month is a day, even 2005, which is why a year is
  // still missing there.
  const TextPairs cases = {
      {"12 jan 2005", "12 jan 2005"},
      {"45 dec 0", "45 dec 0"},
      {"may 2005 jun", "may 2005 / jun"},
      {"2005 and", "2005 / and"},
      {"january", "- / january"},
      {"2005 jan", "Syntax error: year expected after: 2005 jan"},
      {"feb x", "Syntax error: year expected after: feb"},
      {"next week", "Syntax error: 'day', 'month' or 'year' expected after 'next'"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Dates::parse(text), expected);
}

TEST(Time, Syntax) {
  // Numbers print without leading zeros. An h is taken after a lone hour but left unread after
  // minutes.
  const TextPairs cases = {
      {"14:05:09", "14:5:9"},
      {"14 h", "14"},
      {"14:30 h", "14:30 / h"},
      {"noon", "12:0:0"},
      {"midnight", "0:0:0"},
      {"24", "Syntax error: out of range hour (0..23), in: 24"},
      {"23:60", "Syntax error: out of range minutes (0..59), in: 23:60"},
      {"12:30:-1", "Syntax error: out of range seconds (0..59), in: 12:30:-1"},
      {"14:x", "Syntax error: minutes expected after: 14:"},
      {"14:30:", "Syntax error: seconds expected after: 14:30:"},
      {"this day", "Syntax error: 'sec', 'min' or 'hour' expected after 'this'"},
      {"last sec", "Syntax error: 'hour' expected after 'last'"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Times::parse(text), expected);
}

TEST(Date, ACoarseOneHoldsTheFinerOnes) {
  // The order is 0 when one date holds the other. Otherwise the coarsest part that differs
  // decides: jan 2005 is after feb 2004 because of the year.
  const struct {
    std::string x, y;
    bool entails;
    int order;
  } cases[] = {
      {"12 jan 2005", "jan 2005", true, 0}, {"12 jan 2005", "2005", true, 0},
      {"2005", "jan 2005", false, 0},       {"12 jan 2005", "13 jan 2005", false, -1},
      {"jan 2005", "feb 2004", false, 1},   {"31 dec 2004", "2005", false, -1},
  };
  for (const auto& [x, y, entails, order] : cases) {
    EXPECT_EQ(Dates::entails(x, y), entails) << x << " and " << y;
    EXPECT_EQ(Dates::compare(x, y), order) << x << " and " << y;
  }
  EXPECT_EQ(Dates::features("12 jan 2005"), "12 jan 2005; jan 2005; 2005");
  // Simplifying drops the finest part, and a lone hour has none to give up.
  EXPECT_EQ(Times::simpl("14:30:15"), "14:30");
  EXPECT_EQ(Times::simpl("14"), "");
  // A value is complete down to its finest part; noon counts, as it stands for 12:0:0.
  EXPECT_TRUE(Times::isvalue("noon"));
  EXPECT_FALSE(Dates::isvalue("jan 2005"));
}

// In a zone whose clocks changed on 27 March and 30 October 2005.
class RelativeWords : public testing::Test {
 protected:
  RelativeWords() { set_zone("CET-1CEST,M3.5.0,M10.5.0/3"); }
  ~RelativeWords() override { set_zone(zone_ ? zone_->c_str() : nullptr); }

  void set_clock(const char* local) {
    std::tm parts{};
    strptime(local, "%Y-%m-%d %H:%M:%S", &parts);
    // With -1, mktime itself finds out whether summer time holds at that local time.
    parts.tm_isdst = -1;
    platform_.time = std::mktime(&parts);
  }

 private:
  static void set_zone(const char* zone) {
    // A null zone means that TZ was not set before, so it is removed rather than left empty. tzset
    // makes the C library take up the change.
    zone != nullptr ? setenv("TZ", zone, 1) : unsetenv("TZ");
    tzset();
  }

  // Initialised before the constructor's body changes TZ, and copied, because the text that getenv
  // points to may not outlive setenv.
  const std::optional<std::string> zone_ =
      getenv("TZ") != nullptr ? std::optional<std::string>(getenv("TZ")) : std::nullopt;
  FakePlatform platform_;
};

TEST_F(RelativeWords, DatesFollowTheCalendar) {
  // Steps of 24 hours would miss these days. 27 March lasts 23 hours, so 24 hours before 00:30 on
  // the 28th is 23:30 on the 26th. 30 October lasts 25, so 24 hours after 00:30 is still the 30th.
  // Likewise, a month after 31 January is February, although it has no 31st.
  const struct {
    const char *now, *words, *date;
  } cases[] = {
      {"2005-03-28 00:30:00", "yesterday", "27 mar 2005"},
      {"2005-03-26 23:30:00", "tomorrow", "27 mar 2005"},
      {"2005-10-30 00:30:00", "next day", "31 oct 2005"},
      {"2005-10-30 23:30:00", "last day", "29 oct 2005"},
      {"2004-03-01 12:00:00", "yesterday", "29 feb 2004"},
      {"2005-01-01 00:30:00", "today", "1 jan 2005"},
      {"2005-01-31 12:00:00", "next month", "feb 2005"},
      {"2005-01-31 12:00:00", "last month", "dec 2004"},
      {"2005-12-31 12:00:00", "next month", "jan 2006"},
      {"2005-12-31 12:00:00", "last year", "2004"},
  };
  for (const auto& [now, words, date] : cases) {
    set_clock(now);
    EXPECT_EQ(Dates::parse(words), date) << words << " at " << now;
  }
}

TEST_F(RelativeWords, HoursWrapAround) {
  set_clock("2005-06-01 23:04:05");
  EXPECT_EQ(Times::parse("now"), "23:4:5");
  EXPECT_EQ(Times::parse("this min"), "23:4");
  EXPECT_EQ(Times::parse("this hour"), "23");
  // Hours wrap within the day, from 23 to 0 and below from 0 to 23, since a time carries no date.
  EXPECT_EQ(Times::parse("next hour"), "0");
  set_clock("2005-06-01 00:04:05");
  EXPECT_EQ(Times::parse("last hour"), "23");
}

}  // namespace
}  // namespace velkaro
