// The names of context files, and the directories in which file dialogs start.
#pragma once

#include <optional>
#include <string>

namespace velkaro::Gui {

// The window's title for a context file, or for the empty name.
std::string title(const std::string& name);

// The name without the last "." of its last component and what follows it.
std::string base_name(const std::string& name);

// An implicit name is taken to be in the directory that VORIDEVOZUZ names, if that is set.
std::string file_of_string(const std::string& name);

// All three end with the directory separator.
std::optional<std::string> data_directory();
std::string current_directory();
std::string directory_of(const std::string& name);

}  // namespace velkaro::Gui
