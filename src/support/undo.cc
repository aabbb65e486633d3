/*
 * Keeps, for each thread, a log of reverses that fills while recording is on and is then either
 * dropped by commit or played backwards, the last change first.
 */
#include "src/support/undo.h"

#include <ranges>
#include <vector>

namespace velkaro::Undo {
namespace {

struct Trail {
  bool recording = false;
  std::vector<std::function<void()>> reverses;  // its capacity is kept from one change to the next
};

thread_local Trail trail;

}  // namespace

bool recording() { return trail.recording; }

namespace detail {

void record(std::function<void()> reverse) { trail.reverses.push_back(std::move(reverse)); }

void begin() {
  trail.reverses.clear();
  trail.recording = true;
}

void commit() noexcept {
  trail.recording = false;
  trail.reverses.clear();
}

void roll_back() noexcept {
  // Recording ends first, so that a reverse which itself goes through on_undo adds nothing to the
  // log being walked.
  trail.recording = false;
  for (auto& reverse : std::views::reverse(trail.reverses)) reverse();
  trail.reverses.clear();
}

std::size_t depth() noexcept { return trail.reverses.size(); }

void roll_back_to(std::size_t depth) noexcept {
  // Recording stays as it was, since the enclosing atomic change still owns the records below this
  // depth.
  for (; trail.reverses.size() > depth; trail.reverses.pop_back()) trail.reverses.back()();
}

}  // namespace detail
}  // namespace velkaro::Undo
