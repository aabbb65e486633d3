#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "source/digest.h"
#include "source/record_file.h"

namespace velkaro {

// What a source remembers of the records of its file, from one reading to the next.
//
// The ref of a record is its key. If an earlier record has that key too, a piece of the digest is
// added, as in "smith04 #9e107d9d". A record keeps its first ref whatever happens to the file.
class RecordTable {
 public:
  // A record that has just been read.
  struct Record {
    std::string key;
    std::string preview;
    Digest digest;
    Tokens descr;
  };

  struct Entry {
    std::string ref;
    std::string fresh_ref;  // the ref that it would get if the last reading had been the first
    RecordKey place;
    std::string preview;
    Digest digest;
    // None once its object is forgotten, and Oid::awaited while one that memory dropped before it
    // was made is still to come.
    ObjectId oid = Oid::none;

    bool has_object() const { return oid != Oid::none && oid != Oid::awaited; }
    void save(Writer& out) const;
    static Entry load(Reader& in);
  };

  // The order in which new records take their identifiers.
  enum class Numbering { from_first, from_last };

  struct Reading {
    std::string source;
    bool all_changed;  // whether even an equal digest stands for another description
    Numbering numbering;
  };

  RecordTable() = default;
  RecordTable(RecordTable&&) = default;
  RecordTable& operator=(RecordTable&&) = default;

  // Takes these as the records of the file. Returns the removals of those that are gone, and then
  // the updates for the new and the changed, in their order.
  Updates replace(std::vector<Record> records, const Reading& reading);

  // The record stays known, but has no object until it changes.
  void forget(const std::string& ref, ObjectId o);
  // The same, but the next reading makes its object whether it changed or not.
  void unmade(const std::string& ref, ObjectId o);
  // Whether a record waits for its object.
  bool awaits_objects() const;

  // These see only the records that have an object.
  const Entry* find(const std::string& ref) const;
  LSet<std::string> refs() const;
  Updates removals() const;

  void save(Writer& out) const { out.put(entries_); }
  static RecordTable load(Reader& in);

 private:
  explicit RecordTable(std::vector<Entry> entries);

  std::vector<Entry> entries_;                                   // in the order of the file
  std::unordered_map<std::string_view, std::size_t> positions_;  // by the refs in entries_
};

}  // namespace velkaro
