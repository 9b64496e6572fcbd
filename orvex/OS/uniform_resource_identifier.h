#pragma once
// Resource identifiers split into scheme, authority (user, password, host,
// port), path, query and fragment. The parts stay exactly as written (no
// percent-decoding). A host is recognised only when its last label is a
// known generic top-level domain or a two-letter country code.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "orvex/OS/directory_entry_name.h"

namespace ORVEX::OS {

class Uniform_resource_identifier : public std::string {
public:
  class Authority : public std::string {
  public:
    explicit Authority(const std::string &text);
    virtual ~Authority() = default;

    void parse();
    bool has_host() const { return host.has_value(); }
    // user[:password]@ (when there is a user), host, :port (when not 0);
    // returns the buffer's text. It may hold a password: never log it.
    virtual const char *append_to_string(std::string &buffer) const;

    const std::optional<std::string> &get_user() const { return user; }
    const std::optional<std::string> &get_password() const { return password; }
    const std::optional<std::string> &get_host() const { return host; }
    std::uint16_t get_port() const { return port; }

  private:
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> host;
    std::uint16_t port = 0;
  };

  explicit Uniform_resource_identifier(const std::string &text);

  void parse();
  // The authority, null when the identifier has none.
  const Authority *get_authority() const { return authority.get(); }
  // Appends the path (its components joined by "/", no leading or trailing
  // separator), then "?" and the query, then "#" and the fragment, when
  // present. True when there is a path.
  bool append_path_and_query_to(std::string &buffer) const;

  // Appends the identifier text without its user information (user and
  // password before "@"), the form to show in messages and logs.
  std::string &append_without_credentials_to(std::string &buffer) const;

  const std::optional<std::string> &get_scheme() const { return scheme; }
  const Directory_entry_name_concrete *get_path() const { return path.get(); }
  const std::optional<std::string> &get_query() const { return query; }
  const std::optional<std::string> &get_fragment() const { return fragment; }

private:
  std::optional<std::string> scheme;
  std::unique_ptr<Authority> authority;
  std::unique_ptr<Directory_entry_name_concrete> path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// Writes the entry's full name as narrow text.
std::ostream &operator<<(std::ostream &out, const Directory_entry_name &name);

}  // namespace ORVEX::OS
