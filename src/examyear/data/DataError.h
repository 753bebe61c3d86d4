#pragma once
// DataError: a table or file that cannot be used. The message names the
// table (or file), the record id and the field when they are known.
#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
