#include "orvex/OS/uniform_resource_identifier.h"

#include <array>
#include <charconv>
#include <ostream>
#include <string_view>

namespace ORVEX::OS {

namespace {

// Generic top-level domains, in the order they are tried.
constexpr std::array<std::string_view, 19> generic_domains = {
    "com",  "edu",  "gov",    "org",  "net",  "mil", "biz", "cat",    "coop", "info",
    "jobs", "mobi", "museum", "name", "post", "pro", "tel", "travel", "xxx"};

// A host candidate passes when its last label begins with a generic domain
// or is a two-character country code.
bool is_host(std::string_view candidate) {
  const auto dot = candidate.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view label = candidate.substr(dot + 1);
  if (label.size() == 2) return true;
  for (std::string_view domain : generic_domains)
    if (label.substr(0, domain.size()) == domain) return true;
  return false;
}

// The leading decimal number of a text as a port; 0 when there is none or it
// does not fit 16 bits.
std::uint16_t port_from(std::string_view text) {
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  (void)end;
  return error == std::errc() ? port : 0;
}

}  // namespace

// ---- Authority ----------------------------------------------------------------

Uniform_resource_identifier::Authority::Authority(const std::string &text) : std::string(text) { parse(); }

void Uniform_resource_identifier::Authority::parse() {
  user.reset();
  password.reset();
  host.reset();
  port = 0;
  const std::string_view text(*this);
  std::optional<std::string_view> user_information;
  std::string_view host_and_port = text;
  if (const auto at = text.find('@'); at != std::string_view::npos) {
    user_information = text.substr(0, at);
    host_and_port = text.substr(at + 1);
  }
  std::string_view candidate = host_and_port;
  if (const auto colon = host_and_port.find(':'); colon != std::string_view::npos) {
    port = port_from(host_and_port.substr(colon + 1));
    candidate = host_and_port.substr(0, colon);
  }
  if (!is_host(candidate)) return;
  host = std::string(candidate);
  if (user_information) {
    const auto colon = user_information->find(':');
    user = std::string(user_information->substr(0, colon));
    if (colon != std::string_view::npos) password = std::string(user_information->substr(colon + 1));
  }
}

const char *Uniform_resource_identifier::Authority::append_to_string(std::string &buffer) const {
  if (user) {
    buffer += *user;
    if (password) {
      buffer += ':';
      buffer += *password;
    }
    buffer += '@';
  }
  if (host) buffer += *host;
  if (port) {
    buffer += ':';
    buffer += std::to_string(port);
  }
  return buffer.c_str();
}

// ---- Uniform_resource_identifier ----------------------------------------------

Uniform_resource_identifier::Uniform_resource_identifier(const std::string &text) : std::string(text) { parse(); }

void Uniform_resource_identifier::parse() {
  scheme.reset();
  authority.reset();
  query.reset();
  fragment.reset();
  std::string_view working(*this);
  if (const auto colon = working.find(':'); colon != std::string_view::npos) {
    scheme = std::string(working.substr(0, colon));
    working.remove_prefix(colon + 1);
  }
  if (working.substr(0, 2) == "//") working.remove_prefix(2);
  if (const auto slash = working.find('/'); slash != std::string_view::npos) {
    auto candidate = std::make_unique<Authority>(std::string(working.substr(0, slash)));
    if (candidate->has_host()) {
      authority = std::move(candidate);
      working.remove_prefix(slash + 1);
    }
  }
  std::string_view path_text = working;
  if (const auto question = working.find('?'); question != std::string_view::npos) {
    path_text = working.substr(0, question);
    const std::string_view rest = working.substr(question + 1);
    const auto hash = rest.find('#');
    query = std::string(rest.substr(0, hash));
    if (hash != std::string_view::npos) fragment = std::string(rest.substr(hash + 1));
  } else if (const auto hash = working.find('#'); hash != std::string_view::npos) {
    path_text = working.substr(0, hash);
    fragment = std::string(working.substr(hash + 1));
  }
  path = std::make_unique<Directory_entry_name_concrete>(std::string(path_text), entry_type_undetermined);
}

bool Uniform_resource_identifier::append_path_and_query_to(std::string &buffer) const {
  if (!path) return false;
  std::string joined;
  path->append_components_to_string(joined, Component::all, L'/', false);
  const auto first = joined.find_first_not_of('/');
  joined.erase(0, first == std::string::npos ? joined.size() : first);
  while (!joined.empty() && joined.back() == '/') joined.pop_back();
  buffer += joined;
  if (query) {
    buffer += '?';
    buffer += *query;
  }
  if (fragment) {
    buffer += '#';
    buffer += *fragment;
  }
  return true;
}

std::string &Uniform_resource_identifier::append_without_credentials_to(std::string &buffer) const {
  // Whether or not a host was recognised, the text before the first "/"
  // after the scheme and "//" may hold user information.
  const std::string_view text(*this);
  std::size_t start = 0;
  if (const auto colon = text.find(':'); colon != std::string_view::npos) start = colon + 1;
  if (text.substr(start, 2) == "//") start += 2;
  const std::string_view segment = text.substr(start, text.find('/', start) - start);
  const auto at = segment.rfind('@');
  if (at == std::string_view::npos) return buffer += text;
  buffer += text.substr(0, start);
  return buffer += text.substr(start + at + 1);
}

std::ostream &operator<<(std::ostream &out, const Directory_entry_name &name) { return out << name.c_str(); }

}  // namespace ORVEX::OS
