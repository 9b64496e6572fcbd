#!/usr/bin/python3
"""Loopback HTTPS file server for the download tests.

  file_test_server.py ROOT CERTIFICATE KEY

Listens on 127.0.0.1 on a free port, prints the port on its first output line
and serves the files under ROOT over TLS until it is terminated:

  GET /files/NAME   200 with the file's bytes
  GET /longer/NAME  200 with the file's bytes and 100 more (a longer body)
  GET /drop/NAME    announces the whole file, sends half and drops the connection
  GET /stall/NAME   announces the whole file, sends half and then waits
  anything else     404
"""
import http.server
import os
import ssl
import sys
import time
from urllib.parse import unquote, urlsplit

ROOT = os.path.realpath(sys.argv[1])


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        path = unquote(urlsplit(self.path).path)
        parts = path.split("/", 2)
        if len(parts) < 3:
            return self.missing()
        kind, name = parts[1], parts[2]
        file = os.path.realpath(os.path.join(ROOT, name))
        if not file.startswith(ROOT + os.sep) or not os.path.isfile(file):
            return self.missing()
        with open(file, "rb") as f:
            body = f.read()
        if kind == "files":
            self.send(body, len(body))
        elif kind == "longer":
            body += b"x" * 100
            self.send(body, len(body))
        elif kind in ("drop", "stall"):
            self.send(body[: len(body) // 2], len(body))
            if kind == "stall":
                time.sleep(3600)
            self.close_connection = True
        else:
            self.missing()

    def send(self, body, length):
        self.send_response(200)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def missing(self):
        self.send_response(404)
        self.send_header("Content-Length", "0")
        self.end_headers()


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    sys.stdout.write("%d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
