#pragma once
// The programs that buttons of the suite start but that are not part of this
// suite (they are neither built nor installed with it): what each is, the
// note a button shows, and the one message of a press while one is missing.

#include <optional>
#include <string>
#include <string_view>

namespace VD {

struct Outside_program {
  const char *name;  // the file name, without ".exe"
  const char *role;  // what it is, as a note names it ("the output manager")
};

// The outside program a path or name names (by its file name, ".exe"
// dropped, letter case ignored); null for a program of this suite.
const Outside_program *outside_program(std::string_view program);
// "the output manager Ostravine": the role and the name; the plain file name
// for a program that is no outside one.
std::string outside_program_title(std::string_view program);
// The note of a button that starts it: "Starts the output manager Ostravine,
// which is not part of this suite."
std::string outside_program_note(std::string_view program);
// "The output manager Ostravine is not part of this suite" (no full stop).
std::string not_part_of_suite(std::string_view program);
// The message of a press while the outside program is missing from its
// place, "The output manager Ostravine is not part of this suite: it is not
// installed as <path>."; none when the path names a program of this suite or
// one installed there, and for a bare name (no folder), which the start
// looks for on PATH.
std::optional<std::string> missing_outside_program(const std::string &path);

}  // namespace VD
