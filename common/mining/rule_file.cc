/*
 * Saves mined rules as a run of frames and loads them back. frame_of and rule_of mirror each other
 * field by field: label, conclusion, number of premises, premises; a change to one needs the same
 * change in the other. Reading stops at the first bad frame and keeps the rules before it.
 */
#include "common/mining/rule_file.h"

#include "common/lattice/placement.h"
#include "src/platform/files.h"
#include "src/platform/frame_file.h"

namespace velkaro::Mining::RuleFile {
namespace {

std::string frame_of(const Lattice& lattice, const MinedRule& rule) {
  Writer out;
  out.put(rule.label);
  rule.conclusion.save(out, [&](const Leaf& leaf) {
    out.put(std::size_t{leaf.kind});
    lattice.feat.save(out, lattice.at(leaf.node).f);
  });
  out.put(rule.premise.size());
  for (const auto& [expected, feature] : rule.premise) {
    out.put(expected);
    lattice.feat.save(out, feature);
  }
  return std::move(out).frame(format);
}

// The lattice is not touched until the whole rule has proved sound.
MinedRule rule_of(Lattice& lattice, Reader in) {
  struct SavedLeaf {
    Leaf::Kind kind;
    Feature feature;
  };
  MinedRule rule;
  rule.label = in.get<std::string>();
  const auto conclusion = Boolean<SavedLeaf>::load(in, [&] {
    // The braces fix the order of evaluation, so the kind is read before the feature, as it was
    // written.
    return SavedLeaf{static_cast<Leaf::Kind>(in.get_index(Leaf::above + 1)), lattice.feat.load(in)};
  });
  for (std::size_t count = in.get_count(); count > 0; --count) {
    rule.premise.push_back({in.get<bool>(), lattice.feat.load(in)});
  }
  in.expect_end();

  rule.conclusion = conclusion.map([&](const SavedLeaf& leaf) {
    return Leaf{leaf.kind, lattice.ref(Node::of_formula(lattice, leaf.feature))};
  });
  return rule;
}

}  // namespace

void write(const Lattice& lattice, const std::vector<MinedRule>& rules, const std::string& path) {
  // All frames are built before the file is replaced, so a rule that throws leaves the old file as
  // it was.
  std::string bytes;
  for (const MinedRule& rule : rules) bytes += frame_of(lattice, rule);
  replace_file(path, bytes);
}

std::vector<MinedRule> read(Lattice& lattice, const std::string& path) {
  FrameFile file(path, format);
  std::vector<MinedRule> rules;
  while (!file.at_end()) {
    try {
      rules.push_back(rule_of(lattice, Reader(file.next())));
    } catch (const FormatError&) {
      break;
    }
  }
  return rules;
}

}  // namespace velkaro::Mining::RuleFile
