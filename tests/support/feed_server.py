#!/usr/bin/python3
"""Loopback HTTP(S) server for the feed and HTTP client tests.

Usage: feed_server.py REQUEST_LOG [CERT KEY]
Binds 127.0.0.1 on a free port, prints the port on stdout and serves until killed. The first
path segment names the case; every request path is appended to REQUEST_LOG.
"""
import http.server
import ssl
import sys
import time

FEED = "/lumo/xml/notification_android.txt"

BODIES = {
    "missing": '{"other": 1}',
    "zero": '{"num": 0}',
    "one": '{"num": 1, "caption1": "New game", "url1": "https://example.com/a", "appid1": "com.example.a"}',
    "gap": ('{"num": 3, "caption1": "First", "url1": "https://example.com/1", "appid1": "app.one",'
            ' "caption2": "Second", "url2": "https://example.com/2",'
            ' "caption3": "Third", "url3": "https://example.com/3", "appid3": "app.three"}'),
    "malformed": '{"num": 1, "caption1": ',
    "array": '[1, 2, 3]',
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, headers=()):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(code)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        with open(sys.argv[1], "a") as log:
            log.write(self.path + "\n")
        case = self.path.strip("/").split("/")[0]
        if case in BODIES:
            self.reply(200, BODIES[case])
        elif case == "notfound":
            self.reply(404, "no such feed")
        elif case == "notfound-empty":
            self.reply(404, "")
        elif case == "huge":
            self.reply(200, b" " * (1024 * 1024 + 1))
        elif case == "cap":
            self.reply(200, b"x" * (1024 * 1024))
        elif case == "silent":
            time.sleep(30)
        elif case == "loop":
            self.reply(302, "", [("Location", self.path)])
        elif case == "downgrade":
            self.reply(302, "", [("Location", "http://127.0.0.1:1/one" + FEED)])
        elif case == "redirect":
            self.reply(302, "", [("Location", "/one" + FEED)])
        elif case.startswith("echo-"):
            self.reply(200, case)
        else:
            self.reply(500, "unknown case " + case)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
