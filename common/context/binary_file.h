// The binary context file (.neb): the whole context, exactly, with the updates still pending.
#pragma once

#include <cstdint>
#include <string>

#include "common/context/workspace.h"

namespace velkaro::BinaryFile {

// The number in the file's frame. It goes up with every change to what is saved.
inline constexpr std::uint32_t format = 1;

// Replaces the file in one step.
void save(const Components& components, const Workspace& workspace, const std::string& path);

// Touches nothing that is in force. Every error names the file.
Workspace::State load(const Components& components, const std::string& path);

}  // namespace velkaro::BinaryFile
