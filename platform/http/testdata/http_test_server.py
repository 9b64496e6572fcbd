#!/usr/bin/python3
"""Loopback HTTP server for the HTTP tests.

Listens on 127.0.0.1 on a free port, prints the port on its first output line
and serves until it is terminated. It also answers requests in proxy form
(absolute URL in the request line), so a test can set http_proxy to it and
request any host name.

  GET  /text        200 "hello, world\n"
  GET  /missing     404 with an error page
  GET  /empty       200 with an empty body
  GET  /exact1024   200 with 1024 bytes
  GET  /large       200 with 3 MiB of binary data (byte i = (7 i + 3) mod 256)
  GET  /redirect    302 to /text
  GET  /auth        401 with a Basic challenge, or 200 "user:password" once
                    the client sends credentials
  any  /echo        200: the method, the request target, the X-Test header
                    and the Content-Type header on one line each, then the
                    request body
  CONNECT host:port 502 (no tunnel is made); the target is kept
  GET  /last-connect 200 with the target of the last CONNECT request

With the arguments --tls CERTIFICATE KEY it speaks TLS with that certificate.
"""
import base64
import http.server
import ssl
import sys
import time
from urllib.parse import urlsplit


def pattern(length):
    return bytes((7 * i + 3) % 256 for i in range(length))


LARGE = pattern(3 * 1024 * 1024)
last_connect = b""


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def answer(self, status, body, extra=()):
        self.send_response(status)
        for key, value in extra:
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def route(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path = urlsplit(self.path).path
        if path == "/text":
            self.answer(200, b"hello, world\n")
        elif path == "/missing":
            self.answer(404, b"<html><body>no such page</body></html>")
        elif path == "/empty":
            self.answer(200, b"")
        elif path == "/exact1024":
            self.answer(200, pattern(1024))
        elif path == "/large":
            self.answer(200, LARGE)
        elif path == "/redirect":
            self.answer(302, b"moved", [("Location", "/text")])
        elif path == "/auth":
            given = self.headers.get("Authorization")
            if given and given.startswith("Basic "):
                self.answer(200, base64.b64decode(given[6:]))
            else:
                self.answer(401, b"denied", [("WWW-Authenticate", 'Basic realm="test"')])
        elif path == "/stall":
            # Headers and part of the body, then silence.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"part")
            self.wfile.flush()
            time.sleep(30)
        elif path == "/last-connect":
            self.answer(200, last_connect)
        elif path == "/echo":
            lines = [self.command, self.path, self.headers.get("X-Test", ""),
                     self.headers.get("Content-Type", "")]
            self.answer(200, ("\n".join(lines) + "\n").encode() + body)
        else:
            self.answer(404, b"unknown")

    def do_CONNECT(self):
        global last_connect
        last_connect = self.path.encode()
        self.answer(502, b"")
        self.close_connection = True

    do_GET = route
    do_POST = route


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 4 and sys.argv[1] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    sys.stdout.write("%d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
