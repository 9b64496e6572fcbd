#pragma once
// One HTTP GET or POST for a resource identifier, its body copied into a
// stream.

#include <iosfwd>
#include <string>

#include "orvex/OS/uniform_resource_identifier.h"

namespace ORVEX {

// Sends "POST" when post is set, else "GET", for the identifier's path and
// query to its host (https: TLS, port 443 by default; http: port 80), with
// the user and password of its authority, the additional header lines and
// the body (each may be null). The answer's body is written to out
// unchanged, piece by piece. True when the request was made, the answer was
// a 2xx and the whole body was read and written; false otherwise (a non-2xx
// answer writes nothing). Writes no message; on failure cause (when given)
// receives why ("HTTP status 404", "Operation too slow …", never credentials).
bool http_request(bool post, const OS::Uniform_resource_identifier &uri, const char *headers, const char *body,
                  std::ostream &out, std::string *cause = nullptr);

}  // namespace ORVEX
