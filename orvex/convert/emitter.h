#pragma once
// The two sides of a conversion: an emitter reads a source format and hands
// every value, with its units, date-time, label and variable code, to a
// receiver, which stores it in its current target. Neither side knows the
// other's format.
#include <cstdint>
#include <fstream>
#include <istream>
#include <string>

#include "orvex/container/dynamic_array.h"

namespace ORVEX {

class Receiver {
public:
  virtual ~Receiver() = default;
  // One value; the status is the receiver's (0 when taken).
  virtual std::int32_t take_value(float value, std::uint32_t units_code, double date_time, const std::string &label,
                                  std::uint32_t variable_code) = 0;
  // Consecutive values starting at the date-time; a negative status when the
  // receiver does not take arrays.
  virtual std::int32_t take_values(const Dynamic_array<float> &values, std::uint32_t units_code, double date_time,
                                   const std::string &label, std::uint32_t variable_code) = 0;
  // Makes the named target the current one, opening it when needed.
  virtual bool activate_target(const std::string &name) = 0;
  // The current target's name copied into name (unchanged without one).
  virtual const char *get_target_name(std::string &name) const = 0;
  // Closes the named target; whether it was open.
  virtual bool deactivate_target(const std::string &name) = 0;
};

class Emitter {
public:
  virtual ~Emitter() = default;
  // Passes the source's values to the receiver; the number of records
  // (the emitter's unit, a data line for line-oriented sources) passed on.
  virtual std::uint32_t emit(Receiver &receiver, double from_date_time, double to_date_time) = 0;
};

// The element selection of a creator; opaque to the framework.
class Element_selection;

class Emitter_abstract : public virtual Emitter {
public:
  explicit Emitter_abstract(const Element_selection *selection) : selection(selection) {}
  // 0-based index of the date-time field of a delimited data line.
  std::uint16_t date_time_column = 2;
  const Element_selection *selection;  // not owned; may be none
};

// An emitter that reads text lines from a file it opens itself or from a
// stream of the caller's.
class Emitter_abstract_text : public Emitter_abstract {
public:
  // A file that cannot be opened leaves the stream failed: reading gives
  // nothing.
  Emitter_abstract_text(const std::string &file_name, const Element_selection *selection);
  Emitter_abstract_text(std::istream &caller_stream, const Element_selection *selection);

protected:
  std::ifstream own_stream;
  std::istream *stream;  // own_stream or the caller's; never owned through it
};

}  // namespace ORVEX
