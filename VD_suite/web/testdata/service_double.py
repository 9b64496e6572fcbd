#!/usr/bin/python3
"""Loopback stand-in for a web data service, for the importer tests.

  service_double.py STATUS BODY_FILE LOG_FILE

Listens on 127.0.0.1 on a free port, prints the port on its first output
line, and answers every GET with STATUS and the contents of BODY_FILE (an
empty body when BODY_FILE is "-"). The request target of each request is
appended to LOG_FILE, one line each.
"""
import http.server
import sys

status = int(sys.argv[1])
body = b"" if sys.argv[2] == "-" else open(sys.argv[2], "rb").read()
log = sys.argv[3]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        with open(log, "a", encoding="utf-8") as out:
            out.write(self.path + "\n")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
