/*
 * Checks which kind of source or well a path leads to, and which program opens it on each system.
 * The tests ask the source and well kinds for an object by its path and look at the updates,
 * previews or launches that come of it. The name of the system is set in the fake platform, and
 * changing it changes the outcome for the same file.
 */
#include "interface/chains.h"

#include <sys/stat.h>

#include <filesystem>

#include "tests/source/source_fixture.h"
#include "tests/support/errors.h"

namespace velkaro {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Chains : public SourceFixture {
 protected:
  // Each update of the folder must announce a source, as std::get throws on any other kind.
  Strings names_announced() const {
    Strings names;
    for (const Update& update : Gneb::sources()->make(directory.path())->init()) {
      names.push_back(std::filesystem::path(std::get<update::Init_source>(update).name).filename());
    }
    return names;
  }
};

TEST_F(Chains, ADirectoryOffersItsDirectoriesAndTheFilesOfKnownKinds) {
  for (const char* name : {"a.bib", "a.msf", "a.jpeg", "a.JPG", "a.Jpg", "a.html", "a.htm", "amp3",
                           "a.txt", "sub/x"}) {
    directory.write(name, "");
  }
  // A pipe and a link to nothing are left out in spite of their .bib names.
  mkfifo((directory / "pipe.bib").c_str(), 0600);
  std::filesystem::create_symlink("nowhere", directory / "dangling.bib");
  // The ending amp3 counts without a dot, while a.htm, a.txt and the mixed case of a.Jpg do not
  // count on this system.
  EXPECT_THAT(names_announced(),
              UnorderedElementsAre("a.bib", "a.msf", "a.jpeg", "a.JPG", "a.html", "amp3", "sub"));
  platform.system = "Win32";
  EXPECT_THAT(names_announced(), testing::Contains("a.Jpg"));
}

TEST_F(Chains, EachSystemHasItsOwnPrograms) {
  // A null program means that nothing may be launched, though the command itself still succeeds.
  // The empty file name stands for the folder.
  const struct {
    const char* system;
    const char* file;
    const char* program;
  } cases[] = {
      {"Unix", "a.jpg", "gqview"}, {"Cygwin", "a.Jpg", "ACDSee"}, {"Other", "a.jpg", nullptr},
      {"Unix", "a.mp3", "xmms"},   {"Cygwin", "a.mp3", "winamp"}, {"Other", "a.mp3", nullptr},
      {"Unix", "a.Jpg", "xemacs"}, {"Other", "a.txt", "xemacs"},  {"Unix", "", nullptr},
  };
  for (const auto& [system, file, program] : cases) {
    platform.system = system;
    platform.launched.clear();
    source = Gneb::sources()->make(directory / file);
    EXPECT_TRUE(run("", "open"));
    if (program == nullptr) {
      EXPECT_THAT(platform.launched, IsEmpty()) << system << " " << file;
    } else {
      EXPECT_THAT(platform.launched.at(0).at(0), HasSubstr(program));
    }
  }
}

TEST_F(Chains, OnlyAJpgIsPreviewedAsAPicture) {
  EXPECT_EQ(Gneb::sources()->make("/a.JPG")->preview(""), Preview(preview::Image{"/a.JPG", ""}));
  EXPECT_EQ(Gneb::sources()->make("/a.jpeg")->preview(""), Preview(preview::Text{"/a.jpeg"}));
}

TEST_F(Chains, AWellOfNoKnownKindIsRefused) {
  EXPECT_EQ(error_of<InvalidArgument>([] { Gneb::wells()->make("/a.txt"); }),
            "Filelist.make: invalid path: /a.txt");
}

}  // namespace
}  // namespace velkaro
