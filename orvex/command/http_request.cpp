#include "orvex/command/http_request.h"

#include <ostream>
#include <string>

#include "platform/http/session.h"

namespace ORVEX {

bool http_request(bool post, const OS::Uniform_resource_identifier &uri, const char *headers, const char *body,
                  std::ostream &out, std::string *cause) {
  const auto fail = [cause](const std::string &text) {
    if (cause) *cause = text;
    return false;
  };
  try {
    const auto *authority = uri.get_authority();
    if (!authority || !authority->get_host()) return fail("the address names no host");
    platform::http::Request request;
    request.post = post;
    request.scheme = uri.get_scheme().value_or("http");
    request.host = *authority->get_host();
    request.port = authority->get_port();
    request.user = authority->get_user();
    request.password = authority->get_password();
    if (headers) request.headers = headers;
    if (body) request.body = std::string(body);
    // The fragment is never sent.
    if (uri.get_path()) uri.append_path_and_query_to(request.object);
    platform::http::Session session;
    if (!session.is_open() || !session.request(request)) return fail(session.error());
    char buffer[16384];
    for (;;) {
      const auto got = session.read(buffer, sizeof buffer);
      if (!got) return fail(session.error());
      if (*got == 0) return true;
      if (!out.write(buffer, static_cast<std::streamsize>(*got))) return fail("the answer could not be written");
    }
  } catch (...) {
    return fail("the request failed");
  }
}

}  // namespace ORVEX
