/*
 * Composes the relative name by cutting both full paths into components, skipping those they share
 * from the front and joining what remains. Components are compared exactly, so names differing in
 * case are different folders. The variant for the current folder fetches that folder and hands
 * over to the general one.
 */
#include "orvex/OS/compose_relative_to.h"

#include <vector>

#include "orvex/OS/directory_entry_name.h"

namespace ORVEX::OS {

namespace {

constexpr wchar_t separator = L'/';

// Components of a full path; a leading separator becomes an empty first
// component so that two rooted paths share it.
std::vector<std::wstring> split_path(const std::wstring &path) {
  std::vector<std::wstring> parts;
  std::wstring part;
  for (const wchar_t c : path) {
    if (c == L'\\' || c == L'/') {
      // An empty part is kept only as the first component: /work//a gives "", "work", "a".
      if (!part.empty() || parts.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // A trailing separator leaves part empty here and adds nothing.
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

std::unique_ptr<std::wstring> compose_relative_to(const Directory_entry_name &entry, const Directory_entry_name &base,
                                                  std::uint32_t /*qualification*/) {
  if (!base.is_qualified(true)) return nullptr;
  if (!entry.is_qualified(true)) {
    auto result = std::make_unique<std::wstring>(base.w_str());
    *result += separator;
    *result += entry.get_name();
    if (!entry.get_extension().empty()) {
      *result += L'.';
      *result += entry.get_extension();
    }
    return result;
  }
  const std::vector<std::wstring> from = split_path(base.w_str());
  const std::vector<std::wstring> to = split_path(entry.w_str());
  // The first component is the root or drive. C: against D: shares nothing that steps up could
  // reach.
  if (from.empty() || to.empty() || from.front() != to.front()) return std::make_unique<std::wstring>(entry.w_str());
  std::size_t shared = 0;
  while (shared < from.size() && shared < to.size() && from[shared] == to[shared]) ++shared;
  auto result = std::make_unique<std::wstring>();
  // From /work/a/c to /work/b.txt two components are shared ("" and work), so a and c give ../../
  // before b.txt.
  for (std::size_t i = shared; i < from.size(); ++i) {
    *result += L"..";
    *result += separator;
  }
  for (std::size_t i = shared; i < to.size(); ++i) {
    // The steps up already end in a separator.
    if (i > shared) *result += separator;
    *result += to[i];
  }
  return result;
}

std::unique_ptr<std::wstring> compose_relative_to_current_directory(const Directory_entry_name &entry,
                                                                    std::uint32_t qualification) {
  const Entry_name_owned current = file_system_engine->get_current_working_directory();
  if (!current) return nullptr;
  return compose_relative_to(entry, *current, qualification);
}

}  // namespace ORVEX::OS
