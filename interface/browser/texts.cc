/*
 * Prints features and queries through the syntax printer, and reads the integers that the user
 * types.
 */
#include "interface/browser/texts.h"

#include <charconv>
#include <limits>
#include <vector>

#include "common/contract/threads_common.h"
#include "src/support/text.h"
#include "src/syntax/printer.h"

namespace velkaro::Gui {

std::string string_of_log(const Context& context, const Feature& feature) {
  return Syntax::stringizer(context.print(feature));
}

std::string string_of_query(Context& context, const Prop& query) {
  return Syntax::stringizer(context.print_query(query));
}

std::string join_features(Context& context, const Features& features, std::string_view connective) {
  // One lock covers the whole list, so all the features are looked up and printed under it.
  const Threads_common::Lock lock;
  std::vector<std::string> texts;
  texts.reserve(features.size());
  for (const Feature& feature : features) {
    texts.push_back(Syntax::stringizer(context.print_exactly(context.query_of_feature(feature))));
  }
  return join(texts, " " + std::string(connective) + " ");
}

std::optional<int> integer_of_string(std::string_view text) {
  int value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::invalid_argument || stop != end) return std::nullopt;
  // When the number is out of range, from_chars leaves value untouched, so the sign picks the
  // limit: "-99999999999" gives the smallest int. The test above comes first, so "99999999999x" is
  // still refused, and so is "+5", as from_chars takes no plus sign.
  if (error != std::errc::result_out_of_range) return value;
  return text.starts_with('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

}  // namespace velkaro::Gui
