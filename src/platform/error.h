// The one family of exceptions. A mere absence is not an error: it is a std::optional.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace velkaro {

// what() is a text that can be shown to the user as it stands.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A reasonable request that cannot be met, such as an unknown name.
class Failure : public Error {
 public:
  using Error::Error;
};

// An argument that the operation does not take.
class InvalidArgument : public Error {
 public:
  using Error::Error;
};

// Something that the caller counted on is not there.
class NotFound : public Error {
 public:
  using Error::Error;
};

// A parser consumed tokens and could not go on. The message may be empty.
class SyntaxError : public Error {
 public:
  using Error::Error;
};

// Saved data that is truncated, damaged or not ours.
class FormatError : public Error {
 public:
  using Error::Error;
};

// The operating system refused an operation.
class SystemError : public Error {
 public:
  using Error::Error;
  SystemError(const std::string& path, int error_number)
      : Error(path + ": " + std::generic_category().message(error_number)) {}
};

// A programming error. The location is a stable code for the check, whatever line it is on today.
class ContractFailure : public Error {
 public:
  ContractFailure(std::string_view module, int code)
      : Error("Assertion failed: " + std::string(module) + ", line " + std::to_string(code)) {}
};

// The text of an error, for which a syntax error without a message gets the plainest one.
inline std::string reason_of(const std::exception& error) {
  return *error.what() == '\0' ? "Syntax error" : error.what();
}

inline void require(bool condition, std::string_view module, int code) {
  if (!condition) throw ContractFailure(module, code);
}

}  // namespace velkaro
