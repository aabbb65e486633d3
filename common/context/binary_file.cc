#include "common/context/binary_file.h"

#include <unordered_set>

#include "src/platform/files.h"
#include "src/platform/frame_file.h"

namespace velkaro::BinaryFile {
namespace {

// A well that is due is saved as a pending rewrite, which is what it amounts to, so that the
// update thread writes it once the file is opened again.
void put_pending(Writer& out, const Workspace& workspace) {
  Updates rewrites;
  for (const auto& [url, entry] : workspace.wells.entries()) {
    if (entry.due && !workspace.pending.holds_update_well(url)) {
      rewrites.emplace_back(update::Update_well{url});
    }
  }
  const std::set<Update>& pending = workspace.pending.contents();
  out.put(pending.size() + rewrites.size());
  auto rewrite = rewrites.begin();
  for (const Update& update : pending) {
    for (; rewrite != rewrites.end() && *rewrite < update; ++rewrite) out.put(*rewrite);
    out.put(update);
  }
  for (; rewrite != rewrites.end(); ++rewrite) out.put(*rewrite);
}

// And a rewrite that was pending makes its well due, so that a save writes it even before the
// update thread has come to it.
void mark_rewrites_due(Workspace::State& state) {
  for (const Update& update : state.pending) {
    if (const auto* rewrite = std::get_if<update::Update_well>(&update)) {
      if (const auto well = state.wells.find(rewrite->name); well != state.wells.end()) {
        well->second.due = true;
      }
    }
  }
}

// Each part of a source names an object that names it back, or one that a pending update is to
// make, and each object of a source is named by its part, unless a pending update is to remove it.
// Otherwise the removal of a source would leave objects behind, or an update make one twice.
void check_parts(const Workspace::State& state) {
  std::unordered_set<ObjectId> to_make;
  std::unordered_set<ObjectId> to_remove;
  for (const Update& update : state.pending) {
    if (const auto* make = std::get_if<update::Make>(&update)) to_make.insert(make->oid);
    if (const auto* remove = std::get_if<update::Remove>(&update)) to_remove.insert(remove->oid);
  }
  std::size_t named = 0;
  for (const auto& [name, entry] : state.sources) {
    for (const std::string& ref : entry.source->parts()) {
      const ObjectId o = entry.source->oid(ref);
      const auto object = state.objects.entries.find(o);
      if (object == state.objects.entries.end()) {
        Reader::check(to_make.contains(o), "a source names an object that the context lacks");
        continue;
      }
      const std::optional<SourceRef>& part = object->second.source;
      Reader::check(part && part->source == entry.source && part->ref == ref,
                    "a source and its objects do not name each other");
      if (!to_remove.contains(o)) ++named;
    }
  }
  const auto of_a_source = [&](const auto& object) {
    return object.second.source && !to_remove.contains(object.first);
  };
  Reader::check(std::cmp_equal(std::ranges::count_if(state.objects.entries, of_a_source), named),
                "a source and its objects do not name each other");
}

Workspace::State read_state(const Components& components, Reader& in) {
  SharedInstances sources(components.sources);
  Workspace::State state{Object::load(components.feat, in, sources)};
  const Lattice& lattice = *state.objects.lattice.lattice;
  state.axioms = AxiomList::load(components.feat, in, sources);
  state.sources = SourceRegistry::load(lattice.log, in, sources);
  state.wells = WellRegistry::load(components.wells, lattice, in);
  state.pending = in.get<Updates>();
  in.expect_end();
  check_parts(state);
  mark_rewrites_due(state);
  return state;
}

}  // namespace

// A large context goes to its file a piece at a time, so that it is never twice in memory.
void save(const Components& components, const Workspace& workspace, const std::string& path) {
  FileReplacement file(path);
  Writer out([&](std::string_view piece) { file.write(piece); });
  SharedInstances sources(components.sources);
  workspace.objects.save(out, sources);
  workspace.axioms.save(components.feat, out, sources);
  workspace.sources.save(out, sources);
  workspace.wells.save(out);
  put_pending(out, workspace);
  file.rewrite_start(std::move(out).header(format));
  file.commit();
}

Workspace::State load(const Components& components, const std::string& path) {
  try {
    FrameFile file(path, format);
    const std::string_view payload = file.next();
    file.expect_end();
    Reader in(payload, [&](const char* position) { file.let_go_before(position); });
    return read_state(components, in);
  } catch (const FormatError& error) {
    throw FormatError(path + ": " + error.what());
  }
}

}  // namespace velkaro::BinaryFile
