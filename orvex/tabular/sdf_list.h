#pragma once
// One line of SDF text split into its fields: comma-separated fields with
// optional double quotes or, in blank mode, blank-separated words as well.
// A quoted field loses its quotes ("" inside quotes is one quote); a quote
// left open ends at the end of the text, which needs no line end.

#include "orvex/container/text_list.h"

namespace ORVEX {

class SDF_List : public Text_list {
public:
  // The text (none counts as empty) is parsed at once; blank_separates makes
  // a blank outside quotes end a started field as a comma does.
  explicit SDF_List(const char *text, bool blank_separates = false);

  const std::string &get_text() const { return text; }
  bool blank_separates() const { return blank_separates_; }

private:
  void parse();

  std::string text;
  bool blank_separates_;
};

}  // namespace ORVEX
