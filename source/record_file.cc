#include "source/record_file.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "source/record_table.h"
#include "src/platform/files.h"
#include "src/platform/platform.h"
#include "src/support/text.h"
#include "src/support/undo.h"
#include "src/syntax/printer.h"

namespace velkaro::Fields {
namespace {

// Tells the user, on standard error, of a file that is not read at all.
void report_unread(const std::string& path, const std::string& kind) {
  std::cerr << path + ": not read, since it is " + kind + ", not a regular file\n";
}

class RecordFileKind final : public SourceKind {
 public:
  RecordFileKind(PartReader reader, Param param)
      : reader(std::move(reader)), param(std::move(param)) {}

  std::shared_ptr<Source> make(const std::string& location) const override;
  std::shared_ptr<Source> load(Reader& in) const override;

  const PartReader reader;
  const Param param;
};

class RecordFile final : public Source::Default {
 public:
  struct State {
    std::string path;
    std::string described_path;  // what the descriptions say, which lags behind after a move
    std::time_t last_check = 0;
    RecordTable table;
  };

  RecordFile(const RecordFileKind& kind, State state)
      : Default(kind), reader_(kind.reader), param_(kind.param), state_(std::move(state)) {}

  LSet<std::string> parts() const override { return state_.table.refs(); }
  ObjectId oid(const std::string& ref) const override { return entry(ref).oid; }

  Tokens content(const std::string& ref) const override {
    return param_.content_of_path_ref(state_.path, key_of(ref));
  }

  Preview preview(const std::string& ref) const override {
    const RecordTable::Entry& record = entry(ref);
    return param_.preview(state_.path, record.place.key, record.preview);
  }

  Updates init() override {
    return file_exists(state_.path) ? read(RecordTable::Numbering::from_first) : Updates();
  }

  Updates update() override {
    if (!file_exists(state_.path)) return {};
    const std::time_t now = Platform::current().now();
    // Times are whole seconds, so a change in the second of the last check may have come after it.
    // Records that memory kept out are read again even from a file that has not changed.
    if (last_change() >= state_.last_check || state_.table.awaits_objects()) {
      return read(RecordTable::Numbering::from_last);
    }
    Undo::replace(state_.last_check, now);
    return {};
  }

  Updates final() override { return state_.table.removals(); }

  Updates move(const std::string& location) override {
    Undo::replace(state_.path, path_of_string(location));
    return {};
  }

  std::string url() const override { return state_.path; }

  bool cmd(const std::string& ref, TokenStream& command) override {
    if (!command.accept("open")) return false;
    param_.open_ref(state_.path, key_of(ref).key);
    return true;
  }

  void forget(const std::string& ref, ObjectId o) override { state_.table.forget(ref, o); }
  void unmade(const std::string& ref, ObjectId o) override { state_.table.unmade(ref, o); }
  bool awaits() const override { return state_.table.awaits_objects(); }

  std::string fresh_ref(const std::string& ref) const override {
    const RecordTable::Entry* record = state_.table.find(ref);
    return record != nullptr ? record->fresh_ref : ref;
  }

  void save(Writer& out) const override { out.put(state_); }

 private:
  const RecordTable::Entry& entry(const std::string& ref) const {
    const RecordTable::Entry* record = state_.table.find(ref);
    if (record == nullptr) throw NotFound(state_.path + " has no record \"" + ref + "\"");
    return *record;
  }

  // An object outlives its record for as long as its removal waits in the queue.
  RecordKey key_of(const std::string& ref) const {
    const RecordTable::Entry* record = state_.table.find(ref);
    return record != nullptr ? record->place : RecordKey{ref};
  }

  std::time_t last_change() const {
    const std::time_t changed = modification_time(state_.path);
    const std::string text = reader_.text_of_source(state_.path);
    return file_exists(text) ? std::max(changed, modification_time(text)) : changed;
  }

  std::vector<RecordTable::Record> read_records() const {
    const Field file{"file", Vlist{state_.path}};
    const std::size_t file_text_size = Syntax::stringizer(print(file)).size();
    std::vector<RecordTable::Record> records;
    std::string text;
    reader_.get_parts(state_.path, [&](RecordPart part) {
      Tokens descr = prints(Fields::add(file, std::move(part.fields)));
      text.clear();
      Syntax::append_text(text, descr);
      // Without the path, so that a record is still recognised after its file has moved.
      const Digest digest = Digest::of(std::string_view(text).substr(file_text_size));
      records.push_back({std::move(part.ref), std::move(part.preview), digest, std::move(descr)});
    });
    return records;
  }

  // A failure changes nothing, so the next update tries again. A pipe would keep the import
  // waiting for a writer for good, and a device may never end: the readers open their files as
  // regular ones, which refuses those at once, whatever the path led to a moment before.
  Updates read(RecordTable::Numbering numbering) {
    const std::time_t started = Platform::current().now();
    std::vector<RecordTable::Record> records;
    try {
      records = read_records();
    } catch (const NotRegularFile& refused) {
      report_unread(refused.path(), refused.kind());
      return {};
    }
    const bool moved = state_.described_path != state_.path;
    Updates updates = state_.table.replace(std::move(records), {state_.path, moved, numbering});
    Undo::replace(state_.described_path, std::string(state_.path));
    Undo::replace(state_.last_check, started);
    return updates;
  }

  const PartReader& reader_;
  const Param& param_;
  State state_;
};

std::shared_ptr<Source> RecordFileKind::make(const std::string& location) const {
  RecordFile::State state;
  state.path = path_of_string(location);
  if (!ends_with_any(state.path, param.suffixes) || is_directory(state.path)) {
    throw InvalidArgument("Fields.make: invalid path");
  }
  return std::make_shared<RecordFile>(*this, std::move(state));
}

std::shared_ptr<Source> RecordFileKind::load(Reader& in) const {
  return std::make_shared<RecordFile>(*this, in.get<RecordFile::State>());
}

}  // namespace

KindPtr<Source> Make(PartReader reader, Param param) {
  return std::make_shared<RecordFileKind>(std::move(reader), std::move(param));
}

void report_dropped(const std::string& path, std::size_t line) {
  std::cerr << path + ":" + std::to_string(line) + ": skipped a record that cannot be read\n";
}

}  // namespace velkaro::Fields
