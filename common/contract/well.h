#pragma once

#include <string>
#include <vector>

#include "common/contract/kind.h"
#include "src/syntax/token_stream.h"

namespace velkaro {

// Where objects go out: a file that is kept in step with a query. Every call is made under the
// lock.
class Well {
 public:
  // The content of every object of the query, as its source gives it; empty without a source.
  using Contents = std::vector<Tokens>;

  explicit Well(const Kind<Well>& kind) : kind_(kind) {}
  virtual ~Well() = default;

  // Writes the file and opens it in its outside program.
  virtual void init(const Contents& contents) = 0;

  // Writes the file again. A failure leaves the previous one.
  virtual void update(const Contents& contents) = 0;

  // Deletes the file.
  virtual void final(const Contents& contents) = 0;

  // Renames the file.
  virtual void move(const std::string& location) = 0;
  virtual std::string url() const = 0;

  // Runs a command, such as "open". An unknown one does nothing.
  virtual void cmd(const Contents& contents, TokenStream& command) = 0;

  // All that the kind's load needs to make the same well again.
  virtual void save(Writer& out) const = 0;
  const Kind<Well>& kind() const { return kind_; }

  bool operator==(const Well& other) const { return url() == other.url(); }

 private:
  const Kind<Well>& kind_;
};

using WellKind = Kind<Well>;
using Wunion = KindUnion<Well>;

}  // namespace velkaro
