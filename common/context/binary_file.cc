#include "common/context/binary_file.h"

#include "src/platform/files.h"
#include "src/platform/memory.h"

namespace velkaro::BinaryFile {
namespace {

// How many times larger a context is in memory than in its file.
constexpr std::size_t expansion = 6;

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

void save(const Components& components, const Workspace& workspace, const std::string& path) {
  Writer out;
  SharedInstances sources(components.sources);
  workspace.objects.save(out, sources);
  workspace.axioms.save(components.feat, out, sources);
  workspace.sources.save(out, sources);
  workspace.wells.save(out);
  out.put(workspace.pending.contents().size());
  for (const Update& update : workspace.pending.contents()) out.put(update);
  replace_file(path, std::move(out).frame(format));
}

Workspace::State load(const Components& components, const std::string& path) {
  const std::string bytes = read_file(path);
  try {
    std::string_view rest = bytes;
    Reader in(unframe(format, rest));
    Reader(rest).expect_end();
    const HeapRoom room(expansion * bytes.size());
    return read_state(components, in);
  } catch (const FormatError& error) {
    throw FormatError(path + ": " + error.what());
  }
}

}  // namespace velkaro::BinaryFile
