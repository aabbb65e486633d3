#include "common/context/binary_file.h"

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

Workspace::State read_state(const Components& components, Reader& in) {
  SharedInstances sources(components.sources);
  Workspace::State state{Object::load(components.feat, in, sources)};
  const Lattice& lattice = *state.objects.lattice.lattice;
  state.axioms = AxiomList::load(components.feat, in, sources);
  state.sources = SourceRegistry::load(lattice.log, in, sources);
  state.wells = WellRegistry::load(components.wells, lattice, in);
  state.pending = in.get<Updates>();
  in.expect_end();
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
