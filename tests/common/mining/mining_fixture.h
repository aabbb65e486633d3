#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "tests/support/test_context.h"

namespace velkaro {

// A table in which what has wings and is light flies, and nothing else does.
class MiningFixture : public testing::Test {
 protected:
  MiningFixture() : standard_output_(std::cout.rdbuf(output_.rdbuf())) {
    for (const char* row : {"Wings, Light, Flies", "Wings, Light, Flies",
                            "Wings, Light, Flies, Night",  // 1 to 3
                            "Wings", "Wings, Night",       // 4 and 5
                            "Light", "Light, Night",       // 6 and 7
                            "Night"}) {
      context.add(row);
    }
  }
  ~MiningFixture() override { std::cout.rdbuf(standard_output_); }

  // What has been written on standard output since the last call.
  std::string output() {
    std::string text = output_.str();
    output_.str("");
    return text;
  }

  static std::string sorted(const Features& features) {
    Texts texts = texts_of(features);
    std::ranges::sort(texts);
    return join(texts, " ");
  }

  TestContext context;

 private:
  std::ostringstream output_;
  std::streambuf* standard_output_;
};

}  // namespace velkaro
