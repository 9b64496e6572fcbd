#pragma once
// The argument count and vector of a command line, rebuilt from its words
// for the classes that read argc and argv: word 0 is the program's name,
// then the words; the vector ends with a null pointer, as argv does.

#include <string>
#include <vector>

namespace ORVEX {

class Argument_vector {
public:
  Argument_vector(const std::string &program, const std::vector<std::string> &words) : texts{program} {
    texts.insert(texts.end(), words.begin(), words.end());
    // The pointers are taken once every text is in place.
    for (std::string &text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
  }
  // The pointers point into this object.
  Argument_vector(const Argument_vector &) = delete;
  Argument_vector &operator=(const Argument_vector &) = delete;

  int count() const { return static_cast<int>(texts.size()); }
  char **vector() { return pointers.data(); }

private:
  std::vector<std::string> texts;
  std::vector<char *> pointers;
};

}  // namespace ORVEX
