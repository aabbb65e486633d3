#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velkaro::bench {

// Named results, in the order in which they were measured.
class Figures {
 public:
  void add(std::string name, double value) { all_.emplace_back(std::move(name), value); }
  double operator[](const std::string& name) const;
  const std::vector<std::pair<std::string, double>>& all() const { return all_; }

 private:
  std::vector<std::pair<std::string, double>> all_;
};

double seconds(const auto& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double milliseconds(const auto& action) { return 1000 * seconds(action); }

// Each figure at the lowest that any of the runs gave it, where all of them measured the same.
Figures least_of(const std::vector<Figures>& runs);

// Measures in a process of its own, so that no run inherits the heap or the peak of another.
Figures in_fresh_process(const std::function<Figures()>& measure);

}  // namespace velkaro::bench
