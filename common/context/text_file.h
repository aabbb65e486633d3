// The text context file (.ctx): what the user has built, one entry to a line.
//
//   src "name" location         mk description                 rule_rem query
//   axiom feature feature       mv "source" "ref" description  rule_intr query change
//   show feature, hide feature  wll "name" query               rule_extr query change
//
// Where two parts of a line would run together, queries stand in parentheses, and a comma stands
// between features.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common/context/workspace.h"

namespace velkaro {

enum class ContextSection { Sources, Axioms, Extrinsic, Features, Wells, Rules };

// The empty list means all of them.
using ContextSections = std::vector<ContextSection>;

namespace TextFile {

inline bool includes(const ContextSections& sections, ContextSection section) {
  return sections.empty() || std::ranges::count(sections, section) > 0;
}

// Replaces the file in one step. Of the objects, only those of the working query are written.
void write(Workspace& workspace, const ContextSections& sections, const std::string& path);

// Registers the sources, and queues an update for every other line. At a bad line it stops with a
// Failure that gives the file, the line and the reason, and says that the lines before it stay
// done. Only a regular file is read, a line at a time.
void read(Workspace& workspace, const ContextSections& sections, const std::string& path);

}  // namespace TextFile
}  // namespace velkaro
