// Three ways through the concepts below a set of objects: depth first, the largest child first, and
// into no concept twice. A walk can take long, so it marks its progress on standard output.
#pragma once

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "common/mining/concept_space.h"

namespace velkaro::Mining {

// What a walk shows of a concept, for the time of one call.
struct Concept {
  const Ext& extent;
  const Nss& path;
  const Ext& locals;
};

// What a visitor makes of a concept, and whether the walk is to go on below it.
template <class Value>
struct Verdict {
  Value value;
  bool go_on;
};

inline Verdict<std::monostate> always_go_on(const Concept& /*c*/) { return {{}, true}; }

namespace detail {

// The walk behind the others. A path can be as long as there are objects, so it does not recurse.
struct Walker {
  // Goes into a concept, and gives its children, or nothing if it is not to be explored.
  std::function<std::optional<std::vector<Increment>>(const Ext&, const Nss&)> enter;
  // Whether to go into a child of the concept that is being explored.
  std::function<bool(const Ext&, const Nss&, const Ext& child)> admit;
  // An explored concept has no more children.
  std::function<void(const Ext&, const Nss&)> leave;

  void walk(const Ext& start, Nss path) const;
};

// Goes into each extent only the first time that it is met.
void walk_once(const Ext& start, Nss path, const decltype(Walker::enter)& enter);

inline void mark_descent(std::size_t number) { std::cout << number << '<' << std::flush; }

}  // namespace detail

// Computes the result of a concept from those of its children, which come in the order of the walk.
template <class Note, class Result>
struct Synthesis {
  std::function<Verdict<Note>(const Concept&)> visit;
  // Whether to take one more child.
  std::function<bool(const Concept&, const Note&, const std::vector<Result>&)> wants_more;
  std::function<Result(const Concept&, const Note&, std::vector<Result>)> combine;
  // The result of a concept that is not explored and, with store_once, of one that is met again.
  Result fallback = {};
  bool store_once = true;
};

template <class Note, class Result>
Result synth_concepts(const ConceptSpace& space, const Ext& start,
                      const Synthesis<Note, Result>& synthesis) {
  struct Frame {
    Ext locals;
    Note note;
    std::vector<Result> results;
  };
  std::vector<Frame> frames(1);  // the first receives the result of the start
  std::map<Ext, Result> known;

  const auto enter = [&](const Ext& e, const Nss& path) -> std::optional<std::vector<Increment>> {
    auto [children, locals] = space.refine(e);
    auto [note, go_on] = synthesis.visit({e, path, locals});
    if (!go_on) {
      frames.back().results.push_back(synthesis.fallback);
      return std::nullopt;
    }
    detail::mark_descent(e.cardinal());
    frames.push_back({std::move(locals), std::move(note), {}});
    return std::move(children);
  };
  const auto admit = [&](const Ext& e, const Nss& path, const Ext& child) {
    Frame& frame = frames.back();
    if (!synthesis.wants_more({e, path, frame.locals}, frame.note, frame.results)) return false;
    const auto entry = known.find(child);
    if (entry != known.end()) frame.results.push_back(entry->second);
    return entry == known.end();
  };
  const auto leave = [&](const Ext& e, const Nss& path) {
    Frame frame = std::move(frames.back());
    frames.pop_back();
    Result result =
        synthesis.combine({e, path, frame.locals}, frame.note, std::move(frame.results));
    known.emplace(e, synthesis.store_once ? synthesis.fallback : result);
    frames.back().results.push_back(std::move(result));
  };
  detail::Walker{enter, admit, leave}.walk(start, space.initial_path(start));
  return std::move(frames.back().results.back());
}

// Shows each concept to a visitor, which says whether to go on below it.
void fold_concepts(const ConceptSpace& space, const Ext& start,
                   const std::function<bool(const Concept&)>& visit);

// Answers about concepts, of which none lies inside another.
template <class Answer>
using FirstConcepts = std::vector<std::pair<Ext, Answer>>;

template <class Answer>
void insert_first_concept(FirstConcepts<Answer>& found, const Ext& extent, Answer answer) {
  if (std::ranges::any_of(found, [&](const auto& x) { return extent.subset(x.first); })) return;
  std::erase_if(found, [&](const auto& x) { return x.first.subset(extent); });
  found.emplace_back(extent, std::move(answer));
}

template <class Answer>
std::vector<Answer> answers_of(FirstConcepts<Answer> found) {
  std::vector<Answer> answers;
  answers.reserve(found.size());
  for (auto& [extent, answer] : found) answers.push_back(std::move(answer));
  return answers;
}

// The answers of the largest concepts that give one. visit(extent, path) gives a Verdict with an
// optional answer; the walk never goes on below an answer.
template <class Answer, class Visit>
std::vector<Answer> first_concepts(const ConceptSpace& space, const Ext& start, Nss start_path,
                                   Visit visit) {
  FirstConcepts<Answer> found;
  const std::size_t steps_before = start_path.size();
  const auto enter = [&](const Ext& e, const Nss& path) -> std::optional<std::vector<Increment>> {
    Verdict<std::optional<Answer>> verdict = visit(e, path);
    if (!verdict.value && verdict.go_on) {
      detail::mark_descent(path.size() - steps_before + 1);
      return space.refine(e).children;
    }
    std::cout << (verdict.value ? '+' : '-') << std::flush;
    if (verdict.value) insert_first_concept(found, e, std::move(*verdict.value));
    return std::nullopt;
  };
  detail::walk_once(start, std::move(start_path), enter);
  return answers_of(std::move(found));
}

}  // namespace velkaro::Mining
