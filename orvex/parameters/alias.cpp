/*
 * Writes an alias's key or label into a buffer of the caller and returns a pointer into it, usable
 * while that buffer lives unchanged.
 */
#include "orvex/parameters/alias.h"

namespace ORVEX {

const char *Alias::key_string(std::string &buffer) const {
  buffer = alias;
  return buffer.c_str();
}

const char *Alias::label_string(std::string &buffer) const {
  ((buffer += alias) += "->") += actual;
  // The label is appended to what the buffer already held, whereas key_string replaces it.
  return buffer.c_str();
}

}  // namespace ORVEX
