#include <cstdlib>
#include <exception>
#include <iostream>

#include "interface/chains.h"
#include "interface/description_logic.h"
#include "interface/window/gui.h"
#include "src/platform/memory.h"

int main(int /*argc*/, char** argv) {
  using namespace velkaro;
  use_huge_pages(argv);
  try {
    Gui::main(Gneb::feat(), Gneb::sources(), Gneb::wells());
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "velkaro: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
