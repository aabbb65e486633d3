// Recognises the records of a file from one reading to the next.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "source/digest.h"

namespace velkaro {

struct Fingerprint {
  std::string_view key;
  Digest digest;
};

// For each record of the later reading, its position in the earlier one, if it was there.
//
// A record is recognised by its key. Of several with one key, the unchanged ones are recognised
// first, then those that stand in the same place among the unchanged, then the others in their
// order. That last step is not taken for records without a key, which have nothing in common.
std::vector<std::optional<std::size_t>> match_records(const std::vector<Fingerprint>& before,
                                                      const std::vector<Fingerprint>& after);

}  // namespace velkaro
