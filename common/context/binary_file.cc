#include "common/context/binary_file.h"

#include "src/platform/files.h"
#include "src/platform/frame_file.h"

namespace velkaro::BinaryFile {
namespace {

Workspace::State read_state(const Components& components, Reader& in) {
  SharedInstances sources(components.sources);
  Workspace::State state{Object::load(components.feat, in, sources)};
  const Lattice& lattice = *state.objects.lattice.lattice;
  state.axioms = AxiomList::load(components.feat, in, sources);
  state.sources = SourceRegistry::load(lattice.log, in, sources);
  state.wells = WellRegistry::load(components.wells, lattice, in);
  state.pending = in.get<Updates>();
  in.expect_end();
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
  out.put(workspace.pending.contents().size());
  for (const Update& update : workspace.pending.contents()) out.put(update);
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
