#include "orvex/command/http_request.h"

#include <ostream>
#include <string>

#include "platform/http/session.h"

namespace ORVEX {

bool http_request(bool post, const OS::Uniform_resource_identifier &uri, const char *headers, const char *body,
                  std::ostream &out) {
  try {
    const auto *authority = uri.get_authority();
    if (!authority || !authority->get_host()) return false;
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
    if (!session.is_open() || !session.request(request)) return false;
    char buffer[16384];
    for (;;) {
      const auto got = session.read(buffer, sizeof buffer);
      if (!got) return false;
      if (*got == 0) return true;
      if (!out.write(buffer, static_cast<std::streamsize>(*got))) return false;
    }
  } catch (...) {
    return false;
  }
}

}  // namespace ORVEX
