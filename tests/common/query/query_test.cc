/*
 * Takes the text of queries and views through parsing, printing, editing and evaluation on one
 * lattice. parse and parse_view yield a query or a view, while parse_incr and parse_incr_view
 * yield a function that is then applied to the current one. Results are compared as printed text
 * or, where the wording may change, as truth tables or extents.
 */
#include "common/query/query.h"

#include "tests/common/formula/formulas.h"
#include "tests/common/lattice/lattice_fixture.h"

namespace velkaro::Query {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

class Queries : public LatticeFixture {
 protected:
  template <class Parse>
  auto read(const std::string& text, Parse parser) {
    return parsed(text, [&](TokenStream& s) { return parser(lattice, s); });
  }
  Prop query(const std::string& text) { return read(text, parse); }
  std::string text(const Prop& p) const { return Syntax::stringizer(print(lattice, p)); }
  std::string view_text(const Prop& p) const { return Syntax::stringizer(print_view(lattice, p)); }
};

TEST_F(Queries, PrintAsTheyAreWritten) {
  for (const char* written : {"all", "A and B or C", "(A and B) or not (C or D)", "not A except B",
                              "A except (B or C)", "A and none"}) {
    EXPECT_EQ(text(query(written)), written);
  }
  // These two do not come back as written, though they mean the same. The grouping decides: where
  // "not B" is joined directly to A, as in the second case, it prints as "except B".
  EXPECT_EQ(text(query("A except B and C")), "A and not B and C");
  EXPECT_EQ(text(query("(A and not B) and C")), "A except B and C");

  const std::string view = "(A inter @B) union compl ^n > 1 minus ?";
  EXPECT_EQ(view_text(read(view, parse_view)), view);
}

TEST_F(Queries, SyntaxErrors) {
  EXPECT_EQ(error_of([&] { query("A except"); }),
            "Syntax error: '(', 'not' or atom expected after 'except'");
  EXPECT_EQ(error_of([&] { read("A inter", parse_view); }),
            "Syntax error: '(', 'compl', 'all', 'none' or atom expected after 'inter'");
  EXPECT_EQ(error_of([&] { read("^", parse_view); }), "");
  EXPECT_EQ(error_of([&] { read("or", parse_incr); }), "");
  // Nesting this deep has to end in a SyntaxError, not in an exhausted stack.
  EXPECT_THROW(query(std::string(100'000, '(')), SyntaxError);
  EXPECT_THROW(read(std::string(100'000, '('), parse_view), SyntaxError);

  TokenStream no_query = Syntax::from_string("@A");
  // An increment parser that finds no query gives an empty result and leaves the "@" in the stream
  // for the next reader.
  EXPECT_FALSE(parse_incr(lattice, no_query));
  EXPECT_TRUE(no_query.accept(Token::At));
}

TEST_F(Queries, Increments) {
  const struct {
    std::string current, increment, result;
  } cases[] = {
      {"A", "B", "A and B"},
      {"A", "and B and C", "A and B and C"},
      {"A", "not B or C", "A except (B or C)"},
      {"A and B", "or C", "(A and B) or C"},
      {"all", "or B", "B"},
      {"all", "except B", "not B"},
      {"A", "except all", "A and none"},
  };
  // The leading word joins the whole rest to the current query, so "not B or C" excludes B as well
  // as C. Without such a word, "and" is taken. "or B" turns "all" into B, since a plain "all or B"
  // would still be everything.
  for (const auto& [current, increment, result] : cases) {
    EXPECT_EQ(text(read(increment, parse_incr)(query(current))), result);
  }
  EXPECT_EQ(view_text(read("compl @B", parse_incr_view)(leaf("A"))), "A minus @B");
  EXPECT_EQ(view_text(read("union ^B", parse_incr_view)(leaf("A"))), "A union ^B");
}

TEST_F(Queries, RemovingASubQuery) {
  const struct {
    std::string whole, part, rest;
  } cases[] = {
      {"A", "A", "all"},
      {"A and A", "A", "A"},
      {"B and (A or C) and (D or A)", "A", "B and C and D"},
      {"B except A", "not A", "B"},
      {"B except A", "A", "B and none"},
      {"(A or B) and C", "A or B", "C"},
      {"A or B", "A or B", "A or B"},
      {"not (A and B)", "B", "not A"},
  };
  // A part removed from a conjunction leaves "all" in its place, and one removed from a
  // disjunction leaves the other side. This holds under a negation too: "B except A" without A
  // becomes "B and not all", which is "B and none". "A and A" loses just one A, and a disjunction
  // that is the whole query stays.
  for (const auto& [whole, part, rest] : cases) {
    EXPECT_EQ(text(sub(query(whole), query(part))), rest) << whole << " without " << part;
  }
  // A leaf made with Leaf::above still matches the A that was read from text.
  EXPECT_EQ(text(sub(query("A and B"), leaf("A", Leaf::above))), "B");
}

TEST_F(Queries, AsFormulas) {
  // A number between 1 and 5 also lies in 0 .. 6, so the second side of the "or" is enough.
  EXPECT_TRUE(entails(lattice, query("n > 1 and n < 5"), query("A or n in 0 .. 6")));
  EXPECT_FALSE(entails(lattice, query("A or B"), query("A")));
  EXPECT_EQ(to_descr(lattice, query("A and B or C and D except E")), descr("D, A"));
  EXPECT_EQ(error_of<InvalidArgument>([&] { of_formula(lattice, formula("A or [B]")); }),
            "Query.of_formula: descriptions are not allowed in queries");
}

TEST_F(Queries, AnExactTextKeepsTheMeaning) {
  const std::vector<Atom> atoms = awkward_atoms();
  RandomFeatures random(1);
  for (int round = 0; round < 1000; ++round) {
    const Formula f = random_formula(random, atoms, round % 5);
    const std::string exact = Syntax::stringizer(print_exactly(lattice, of_formula(lattice, f)));
    // The text may group its operands differently from f, so the meanings are compared over the
    // atoms.
    ASSERT_EQ(truth_table(to_formula(lattice, query(exact)), atoms), truth_table(f, atoms))
        << exact;
  }
  EXPECT_EQ(Syntax::stringizer(print_exactly(lattice, leaf("A", Leaf::above))), "A");
}

TEST_F(Queries, TakeChainsOfTenThousandOperands) {
  const ObjectId first = add("n = 1");
  const ObjectId last = add("n = 10000");
  const ObjectId other = add("n = 10001");
  // The chain runs from n = 1 to n = 10000, so it covers first and last but not other.
  const std::string written = chain(10'000, "or");
  const Prop any = query(written);
  EXPECT_EQ(text(any), written);
  EXPECT_EQ(prop_extent(lattice, any), Ext({first, last}));
  EXPECT_EQ(prop_extent(lattice, read("except " + written, parse_incr)(Prop::All())), Ext{other});
  EXPECT_EQ(prop_extent(lattice, sub(any, leaf("n = 10000"))), Ext{first});
  // This starts from n = 1 and takes the later values away, which leaves first alone.
  EXPECT_EQ(prop_extent(lattice, query(chain(10'000, "except"))), Ext{first});
}

}  // namespace
}  // namespace velkaro::Query
