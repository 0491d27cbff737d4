#!/usr/bin/env python3
"""pageserver.py PORTFILE LOG: a web server on 127.0.0.1 for the package test.

It listens on a free loopback port (written to PORTFILE) and answers every
request, also those sent to it as a web proxy, with one small page titled
"Loopback page". Each request line goes to LOG.
"""
import http.server
import os
import sys

port_file, log_file = sys.argv[1], sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(log_file, "a") as log:
            log.write(self.requestline + "\n")
        body = b"<html><head><title>Loopback page</title></head><body><p>Served.</p></body></html>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
