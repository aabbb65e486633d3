#pragma once

#include <gmock/gmock.h>

#include "tests/support/test_context.h"

namespace velkaro {

// A context that is small enough to work out by hand.
//
//   Animal {1 2 3 4 5}           Pet {1 2 3}    Furry {1 2 3}    Wild {4 5}    Loud {3}
//     Bird {4 5}                 legs = 4 {1 2 3}    legs = 2 {4 5}
//     Mammal {1 2 3}
//       Cat {1 2}, Dog {3}       Object 6 is a Stone.
class Zoo : public testing::Test, public TestContext {
 protected:
  Zoo() {
    for (const char* description : {"Cat, Pet, Furry, legs = 4", "Cat, Pet, Furry, legs = 4",
                                    "Dog, Pet, Furry, Loud, legs = 4", "Bird, Wild, legs = 2",
                                    "Bird, Wild, legs = 2", "Stone"}) {
      add(description);
    }
    for (const auto& [premise, conclusion] : {std::pair{"Cat", "Mammal"},
                                              {"Dog", "Mammal"},
                                              {"Mammal", "Animal"},
                                              {"Bird", "Animal"}}) {
      add_axiom(nullptr, feature(premise), feature(conclusion));
    }
  }
};

}  // namespace velkaro
