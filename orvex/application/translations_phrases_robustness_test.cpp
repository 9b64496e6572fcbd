#include "orvex/application/translations_phrases.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::Translations_phrases;
using Name = ORVEX::OS::Directory_entry_name_concrete;

const std::string valid_phrases =
    "L_OK,\n/*\nen OK\nfr D'accord\n*/\n"
    "L_OPEN,x\r\nen Open\r\n* Open file\r\nde \xD6\x66\x66nen\r\n*/\r\n"
    "L_CLOSE\nen Close\n\n";

// UTF-16LE bytes of a byte text, with the byte-order mark.
std::string utf16le(const std::string &text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

TEST(Translations_phrases, DamagedPhraseFilesAreReadWithoutFault) {
  test_support::Temporary_folder folder;
  test_support::Damaged_input damage(20261219);
  for (const std::string &text : damage.variants(valid_phrases, 200)) {
    Translations_phrases phrases;
    phrases.load_ANSI_file("en", Name(folder.write("p.ANSI", text)));
    phrases.find_phrase("OK");
  }
  // Unicode files: damaged as 16-bit text, and as bytes (odd lengths, lone
  // surrogates, a byte-order mark alone).
  for (const std::string &text : damage.variants(utf16le(valid_phrases), 200)) {
    Translations_phrases phrases;
    phrases.load_Unicode_file("de", Name(folder.write("p.Unicode", text)));
    phrases.load_Unicode_file("en", Name(folder.write("p.Unicode", utf16le(damage.damage(valid_phrases)))));
    phrases.find_phrase("Open file");
  }
}

}  // namespace
