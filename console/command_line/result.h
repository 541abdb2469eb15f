#pragma once

#include <string>
#include <variant>

namespace glix {

// Why something that may fail did not work, in words for a message that names what it was
// (the file, the option).
struct Failure {
  std::string why;
};

// What may fail gives one of two things: its value, or why not. The error is a `Failure`, or
// a type of the reader's own where it says more (a `RecordingError` has its line). Read it
// with std::get_if, so that a value is never taken without asking.
template <class Value, class Error = Failure>
using Result = std::variant<Value, Error>;

}  // namespace glix
