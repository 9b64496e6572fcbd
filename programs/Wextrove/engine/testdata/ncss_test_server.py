#!/usr/bin/python3
"""Loopback stand-in of a NetCDF subset service for the gridded converter's tests.

  ncss_test_server.py FOLDER LOG

Listens on 127.0.0.1 on a free port and prints the port on its first output
line. A GET of any path answers the file of FOLDER named like the path's last
component (pr_2010.nc for /thredds/ncss/MET/pr/pr_2010.nc?...), 404 when there
is none. When FOLDER holds NAME.empty instead, the answer is an empty 200; with
NAME.cut, the first half of NAME is sent under the length of all of it and the
connection is closed. Every request target is appended to LOG, one a line.
"""
import http.server
import os
import sys
from urllib.parse import urlsplit

FOLDER, LOG = sys.argv[1], sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        with open(LOG, "a") as log:
            log.write(self.path + "\n")
        name = os.path.basename(urlsplit(self.path).path)
        path = os.path.join(FOLDER, name)
        if os.path.exists(path + ".empty"):
            self.send_response(200)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif os.path.exists(path + ".cut"):
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
        elif os.path.isfile(path):
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        else:
            body = b"<html><body>no such dataset</body></html>"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
