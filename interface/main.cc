/*
 * Runs the interface with the logic and the two chains; these are built inside the try block, so
 * an exception from building them also ends in a message and a failing exit status.
 */
#include <cstdlib>
#include <exception>
#include <iostream>

#include "interface/chains.h"
#include "interface/description_logic.h"
#include "interface/window/gui.h"

int main() {
  using namespace velkaro;
  try {
    Gui::main(Gneb::feat(), Gneb::sources(), Gneb::wells());
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "velkaro: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
