// The rule file (.vkr): one frame for each rule, and nothing else.
//
// A node is referred to by its feature. Its number would stand for something else in another
// context, or in this one once it has been exported and imported again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/mining/mined_rule.h"

namespace velkaro::Mining::RuleFile {

// The number in each frame: "R", to stay clear of those of the context file, and a version.
inline constexpr std::uint32_t format = 0x5201;

// Replaces the file in one step. A rule from another lattice is a Failure.
void write(const Lattice& lattice, const std::vector<MinedRule>& rules, const std::string& path);

// The rules before the first that cannot be read. Only a file that cannot be opened, or is not a
// regular file, is an error.
// As in a query, a feature of a conclusion gets a node if it has none.
std::vector<MinedRule> read(Lattice& lattice, const std::string& path);

}  // namespace velkaro::Mining::RuleFile
