#include "src/support/undo.h"

#include <ranges>
#include <vector>

namespace velkaro::Undo {
namespace {

struct Log {
  bool recording = false;
  std::vector<std::function<void()>> reverses;  // its capacity is kept from one change to the next
};

thread_local Log journal;

}  // namespace

bool recording() { return journal.recording; }

namespace detail {

void record(std::function<void()> reverse) { journal.reverses.push_back(std::move(reverse)); }

void begin() {
  journal.reverses.clear();
  journal.recording = true;
}

void commit() noexcept {
  journal.recording = false;
  journal.reverses.clear();
}

void roll_back() noexcept {
  journal.recording = false;
  for (auto& reverse : std::views::reverse(journal.reverses)) reverse();
  journal.reverses.clear();
}

std::size_t depth() noexcept { return journal.reverses.size(); }

void roll_back_to(std::size_t depth) noexcept {
  for (; journal.reverses.size() > depth; journal.reverses.pop_back()) journal.reverses.back()();
}

}  // namespace detail
}  // namespace velkaro::Undo
