#pragma once
// The argument count and words of a command line, rebuilt from the words
// after the program's name for the classes that take argc and argv.

#include <string>
#include <utility>
#include <vector>

namespace ORVEX {

// argv()[0] is the program's name, argv()[1..argc()-1] the words in order and
// argv()[argc()] null, as a C entry receives them. The pointers stay valid as
// long as the object lives; it can be neither copied nor moved.
class Argument_vector {
public:
  Argument_vector(std::string program, const std::vector<std::string> &words) : texts{std::move(program)} {
    texts.insert(texts.end(), words.begin(), words.end());
    for (std::string &text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
  }
  Argument_vector(const Argument_vector &) = delete;
  Argument_vector &operator=(const Argument_vector &) = delete;

  int argc() const { return static_cast<int>(texts.size()); }
  char **argv() { return pointers.data(); }

private:
  std::vector<std::string> texts;
  std::vector<char *> pointers;
};

}  // namespace ORVEX
