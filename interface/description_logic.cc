/*
 * Composes, at compile time, the logic of the descriptions from generic parts. Each attribute
 * pairs a set of names with an optional value, a sum joins the attributes in order, and an outer
 * option adds the question mark. feat() wraps the result in FeatOf and hands out one shared
 * instance.
 */
#include "interface/description_logic.h"

#include <array>

#include "common/formula/feat_of.h"
#include "interface/sentences.h"
#include "src/logic/attr.h"
#include "src/logic/date.h"
#include "src/logic/interv.h"
#include "src/logic/intpow.h"
#include "src/logic/opt.h"
#include "src/logic/pair.h"
#include "src/logic/sum.h"
#include "src/logic/time.h"

namespace velkaro::Gneb {
namespace {

constexpr std::array<std::string_view, 1> date_names = {"date"};
constexpr std::array<std::string_view, 1> time_names = {"time"};
constexpr std::array<std::string_view, 1> author_names = {"author"};
constexpr std::array<std::string_view, 1> keywords_names = {"keywords"};
constexpr std::array<std::string_view, 1> event_names = {"event"};
constexpr std::array<std::string_view, 4> url_names = {"url", "file", "bib", "html"};
// No names at all, for the attributes that are not listed above. Others uses it and stands last in
// the sum, so that the specific attributes get their turn first.
constexpr std::array<std::string_view, 0> any_name = {};

template <const auto& names>
constexpr Attr::Param called = {names};

constexpr Interv::Param verbose = {.verbose = true};
// The tokens that stand for an absent value: none at all after an attribute, but a question mark
// for a whole description. Both objects are template arguments by reference, so they need static
// storage.
const Opt::Param left_out = {.none = {}};
const Opt::Param question_mark = {.none = {Token::Question}};

template <const auto& names, Logic::T Value>
using Attribute = Pair::Make<Attr::Make<called<names>>, Opt::Make<left_out, Value>>;

template <Logic::T Value>
using Intervals = Interv::Make<verbose, Value>;

using Dates = Attribute<date_names, Intervals<Date>>;
using Times = Attribute<time_names, Intervals<Time>>;
using Authors = Attribute<author_names, Sentence::Make<author>>;
using Keywords = Attribute<keywords_names, Sentence::Make<keywords>>;
using Events = Attribute<event_names, Sentence::Make<event>>;
using Urls = Attribute<url_names, Sentence::Make<url>>;
using Others = Attribute<any_name, Sum::Make<Sentence::Make<text>, Intervals<Intpow>>>;

// A feature belongs to the first logic that reads its attribute. For a term, that is Dates.
using Description =
    Opt::Make<question_mark, Sum::Make<Dates, Times, Authors, Keywords, Events, Urls, Others>>;

}  // namespace

// The logic is built on the first call and lives until the process ends, so the reference can be
// kept.
const Feat& feat() {
  static const FeatOf<Description> logic;
  return logic;
}

}  // namespace velkaro::Gneb
