/*
 * Passes the argument through Smart_file_name, which must qualify it before its text is read.
 */
#include "programs/Brunnick/engine/document_name.h"

#include "orvex/OS/smart_file_name.h"

namespace Brunnick {

std::string document_file_name(const std::string &argument) {
  ORVEX::Smart_file_name name(argument);
  name.qualify();
  return name.text();
}

}  // namespace Brunnick
