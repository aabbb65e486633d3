#include "src/support/suffixes.h"

#include <limits>
#include <stdexcept>

namespace velkaro {
namespace {

using Position = std::uint32_t;

// Sorts the positions of order by their classes, keeping the order among equals.
void sort_by_class(const std::vector<Position>& order, const std::vector<Position>& classes,
                   std::size_t class_count, std::vector<Position>& sorted) {
  std::vector<Position> starts(class_count + 1, 0);
  for (const Position p : order) ++starts[classes[p] + 1];
  for (std::size_t k = 1; k <= class_count; ++k) starts[k] += starts[k - 1];
  for (const Position p : order) sorted[starts[classes[p]]++] = p;
}

}  // namespace

// Doubling: once the positions are sorted by the first h bytes of their suffixes, sorting them by
// the h bytes after those, and then stably by their own, sorts them by 2h bytes. A byte below every
// other ends the text, so that no suffix reads past it and a shorter one sorts first; the doubling
// goes round past the end, which that byte makes harmless.
std::vector<Position> suffix_order(std::string_view text) {
  if (text.size() >= std::numeric_limits<Position>::max()) {
    throw std::length_error("text too long to sort its suffixes");
  }
  const auto n = static_cast<Position>(text.size() + 1);  // with the end
  std::vector<Position> classes(n);
  for (Position i = 0; i + 1 < n; ++i) classes[i] = static_cast<unsigned char>(text[i]) + 1;
  classes[n - 1] = 0;

  std::vector<Position> order(n);
  std::vector<Position> work(n);
  for (Position i = 0; i < n; ++i) work[i] = i;
  sort_by_class(work, classes, 257, order);

  // Numbers the classes from 0 in the order, equal keys alike.
  std::size_t class_count = 0;
  const auto renumber = [&](const auto& key) {
    work[order[0]] = 0;
    Position last = 0;
    for (Position k = 1; k < n; ++k) {
      if (key(order[k]) != key(order[k - 1])) ++last;
      work[order[k]] = last;
    }
    classes.swap(work);
    class_count = last + 1;
  };
  renumber([&](Position p) { return classes[p]; });

  for (Position h = 1; class_count < n; h *= 2) {
    for (Position k = 0; k < n; ++k) work[k] = order[k] >= h ? order[k] - h : order[k] + n - h;
    sort_by_class(work, classes, class_count, order);
    renumber(
        [&](Position p) { return std::pair(classes[p], classes[p + h < n ? p + h : p + h - n]); });
  }

  order.erase(order.begin());  // the end alone, which sorts first
  return order;
}

}  // namespace velkaro
