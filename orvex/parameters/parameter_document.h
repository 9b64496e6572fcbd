#pragma once
// Whether a file's text is a parameter document of a kind, before a reader
// takes it: the readers accept any text (prose reads as a file without
// entries), so an editor or a program that would act on another kind's
// file, or on a letter, asks this first.

#include <optional>
#include <string>

namespace ORVEX {

// Why the file is no parameter document of the kind whose primary section is
// `section`, or nothing: a document is text with section lines, among them
// the kind's own section, or one that inherits (through [inherit], its names
// taken from its folder) a file that holds it or inherits one that does: an
// [inherit] section alone makes no file a document of the kind. An inherited
// file that cannot be read is named in the reason. Section names compare
// without regard to case; a UTF-8 byte-order mark and CR line ends are
// allowed.
std::optional<std::string> foreign_document_reason(const std::string &path, const std::string &section);

// Why a text file is no parameter document of any kind, as a phrase that
// follows its name ("is empty", "has no [section] lines"), or nothing; also
// nothing for a file that cannot be read or holds binary data, which its
// reader refuses with its own cause.
std::optional<std::string> sectionless_document_reason(const std::string &path);

}  // namespace ORVEX
