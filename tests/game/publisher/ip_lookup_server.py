#!/usr/bin/env python3
"""Local HTTPS stand-in for the IP-lookup service, for the lookup's tests.

Makes its certificates at start in the folder given as the only argument: a CA, a server certificate
for 127.0.0.1 signed by it, one signed by it for another host name, and a self-signed one. Serves
each on its own port of 127.0.0.1 and prints "ports GOOD WRONGNAME SELFSIGNED" when ready, then
answers until its standard input closes (the test ends, or dies).

The path before "/getIp" picks the answer:
  /city=<percent-encoded name>/getIp   a good answer for that city
  /error500/getIp                      status 500
  /slow/getIp                          a good answer after 3 s
  /huge/getIp                          a good answer padded to 64 KiB
  /invalid/getIp                       a body that is not JSON
  /nodata/getIp                        JSON without "data"
Each /getIp request is reported on standard output as "hit PATH" before it is answered.
"""
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

print_lock = threading.Lock()


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    def path(name):
        return os.path.join(folder, name)

    def key(name):
        openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", path(name))

    key("ca.key")
    openssl("req", "-x509", "-new", "-key", path("ca.key"), "-subj", "/CN=Claim Desk test CA", "-days", "2",
            "-out", path("ca.pem"))
    for name, alt in (("good", "IP:127.0.0.1"), ("wrongname", "DNS:elsewhere.invalid")):
        key(name + ".key")
        openssl("req", "-new", "-key", path(name + ".key"), "-subj", "/CN=" + name, "-out", path(name + ".csr"))
        with open(path(name + ".ext"), "w") as ext:
            ext.write("subjectAltName=" + alt + "\n")
        openssl("x509", "-req", "-in", path(name + ".csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
                "-CAcreateserial", "-days", "2", "-extfile", path(name + ".ext"), "-out", path(name + ".pem"))
    key("selfsigned.key")
    openssl("req", "-x509", "-new", "-key", path("selfsigned.key"), "-subj", "/CN=127.0.0.1", "-days", "2",
            "-addext", "subjectAltName=IP:127.0.0.1", "-out", path("selfsigned.pem"))


def answer_for(city, padding=0):
    body = {"code": 0, "data": {"country": "中国", "province": "", "city": city, "ip": "203.0.113.7",
                                "server_time": 1717200000}}
    if padding:
        body["padding"] = "x" * padding
    return json.dumps(body, ensure_ascii=False).encode("utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, status, body, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass  # the client gave up, as the size and time limits make it

    def do_GET(self):
        path = self.path
        if not path.endswith("/getIp"):
            return self.send(404, b"{}")
        with print_lock:
            print("hit", path, flush=True)
        case = path[: -len("/getIp")]
        if case.startswith("/city="):
            return self.send(200, answer_for(urllib.parse.unquote(case[len("/city="):])))
        if case == "/error500":
            return self.send(500, b'{"code":500}')
        if case == "/slow":
            time.sleep(3)
            return self.send(200, answer_for("成都市"))
        if case == "/huge":
            return self.send(200, answer_for("成都市", 64 * 1024))
        if case == "/invalid":
            return self.send(200, b"<html>not json</html>", "text/html")
        if case == "/nodata":
            return self.send(200, b'{"code":0}')
        return self.send(404, b"{}")


def serve(folder, name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, name + ".pem"), os.path.join(folder, name + ".key"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    folder = sys.argv[1]
    make_certificates(folder)
    ports = [serve(folder, name) for name in ("good", "wrongname", "selfsigned")]
    print("ports", *ports, flush=True)
    sys.stdin.read()  # until the test closes the pipe


if __name__ == "__main__":
    main()
