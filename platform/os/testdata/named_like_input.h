#pragma once
// Test helper: the table of cases "outputs named like inputs". Each writer's
// test plants one of its outputs as another name of one of the run's inputs,
// in every way two names reach one file, and expects the output refused by
// name with every file left as it was.

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

enum class Second_name {
  same_name,         // the input is given by the output's own name
  output_is_a_link,  // the output's name is a symbolic link to the input
  input_is_a_link,   // the input is given through a symbolic link to the output's name
  hard_link,         // the output's name is a hard link of the input
  other_letter_case  // the input's name is the output's in other letter case
};

struct Named_like_input {
  const char *what;
  Second_name form;
};

inline constexpr Named_like_input named_like_input_cases[] = {
    {"the same name", Second_name::same_name},
    {"the output a link to the input", Second_name::output_is_a_link},
    {"the input a link to the output", Second_name::input_is_a_link},
    {"a hard link", Second_name::hard_link},
    {"other letter case", Second_name::other_letter_case},
};

// The words that name the input an output is refused for, as every writer's
// refusal gives them.
inline std::string same_file_refusal(const std::string &input) {
  return "it is the run's input " + input + " (they are the same file)";
}

// The file name (the last component) with each ASCII letter in the other case.
inline std::filesystem::path in_other_letter_case(const std::filesystem::path &path) {
  std::string name = path.filename().string();
  for (char &c : name)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return path.parent_path() / name;
}

// Writes the input's bytes so that `output` (a name where nothing is yet)
// and the name returned, which the run is given for its input, are two names
// of one file in the case's form. `input` is the input's own name in the
// forms that need two names (the links); the other forms leave it unused.
inline std::string plant_named_like(const Named_like_input &c, const std::filesystem::path &output,
                                    const std::filesystem::path &input, const std::string &bytes) {
  namespace fs = std::filesystem;
  const auto write = [&bytes](const fs::path &file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  };
  switch (c.form) {
    case Second_name::same_name:
      write(output);
      return output.string();
    case Second_name::output_is_a_link:
      write(input);
      fs::create_symlink(input, output);
      return input.string();
    case Second_name::input_is_a_link:
      write(output);
      fs::create_symlink(output, input);
      return input.string();
    case Second_name::hard_link:
      write(input);
      fs::create_hard_link(input, output);
      return input.string();
    case Second_name::other_letter_case:
      write(in_other_letter_case(output));
      return in_other_letter_case(output).string();
  }
  return {};
}

}  // namespace test_support
