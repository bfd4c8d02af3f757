#!/usr/bin/env python3
"""The store's web service and content server for the tests, on 127.0.0.1 (Python 3
standard library only).

    LocalServices.py --state <folder> --name <server name> [--port <n>]

Listens on the port (0: any free one), prints "PORT <n>" on its standard output
and answers until it is killed or its standard input closes (the test that
started it has gone). Two instances may share one state folder, one named for
each of the store's servers; every request is logged with the name of the one
that answered it.

The state folder, read afresh for every request, so a test may change it at
any time:
  accounts.json       {"<user>": {"password": "<p>", "reply": "<exact reply>"}}
                      log-in checks the password ("OK", or the entry's reply);
                      Account.cgi CHECK answers "INUSE" or "GOOD", CREATE
                      "EXISTS" or "SUCCESS" (adding the entry), or the entry's
                      reply for either
  catalogue.json      {"titles": <n>, "stamp": <ten-digit catalogue stamp>}
  images/<id3>/<id>/… the cover files of a title, zipped under those paths
  previews/<id>/…     a title's preview pages, zipped as "<id3>/<id>/<id>_Previews.zip"
  books/<id>/…        a book folder, zipped whole for its delivery
  tokens/<token>      the book id a purchase token was issued for
  replies/<name>.cgi  answered as it stands for that endpoint: a status line,
                      "\\n", then the body's bytes
  KVD_Content/<name>  the content server's documents and pictures
  feed.xml            the news feed's reply, when written
  requests.jsonl      the log: one JSON object a line with "server", "path",
                      "scenarios" and "fields" (the query's decoded name and
                      value pairs, in order)

Endpoints: /kvd/UserLogin.cgi, Account.cgi, QueryTitles.cgi (STORE, IMAGES,
PREVIEWS), Purchase.cgi, DownloadBook.cgi and Complete.cgi; /KVD_Content/<name>
(the file of that percent-decoded name in KVD_Content/; one that is missing or
lies outside the folder is a 404); /feed.php (feed.xml when written, else an RSS
2.0 channel of "items" items, 10 unless the query says); any other path is a
404.

Leading path segments of the address choose scenarios, which combine
("/status-404/reasonless/kvd/UserLogin.cgi"):
  short            the body is cut off halfway (its stated length stays)
  status-<n>       the reply's status is n (its body kept; none for 1xx, 204, 304;
                   a 3xx points its Location at /kvd/Complete.cgi)
  errorpage-<n>    an HTML error page titled "<n> <reason>", status 200
  reasonless       the status line ends after the code
  slow-<ms>        the headers go out after ms milliseconds
  stall-<ms>       the body's first byte goes out with the headers, the rest
                   after ms milliseconds
  trickle-<ms>     the body goes out in 64 KiB pieces, ms apart
  oversized        an endless-looking body (80 MiB, chunked, no length)
  badzip           archives are replaced by bytes that are no ZIP archive
  zipslip          archives gain the entries "../x" and "/abs"
  lyinglength      a delivery states 4096 bytes more than its archive holds
  texttype         the reply's content type is text/plain
  stamp-<stamp>    a served document's LastUpdate becomes the stamp
                   ("2010-03-05-12:00:00"; one is added when it has none)
  stamp-none       a served document's LastUpdate is removed
"""

import argparse
import fcntl
import http
import io
import json
import os
import re
import socketserver
import sys
import threading
import time
import urllib.parse

# zipfile is imported when an archive is first made: the tests start a server per
# test program, and most of them never ask for one.

PIECE = 64 * 1024
OVERSIZED_BYTES = 80 * 1024 * 1024
DEFAULT_STAMP = 1234567890

PUBLISHERS = ["Northwind Comics", "Bluefield Press", "Harbor Lane", "Kestrel House"]
GENRES = ["Adventure", "Drama", "Humor", "Mystery", "Science Fiction"]
ARTISTS = ["Ada Brook", "Jon Vale", "Mira Stone", "Teo Lind"]
WRITERS = ["Cal Dorn", "Ines Park", "Lou Marsh", "Nia Roth"]
RATINGS = ["E", "C-7", "C-13", "C-17", "MA", "AO"]

# Sort keys of the store's queries and the catalogue column each sorts by.
SORT_COLUMNS = {
    "Pub": "PUBLISHER",
    "Artists": "ARTIST",
    "Authors": "WRITER",
    "Genre": "GENRE",
    "RELEASE_DATE": "RELEASE_DATE",
    "Comic_Title": "Comic_Title",
    "PRICE": "PRICE",
}

ERROR_PAGE_MESSAGES = {
    403: "The store refused the request.",
    500: "The store could not answer the request.",
}

SCENARIO = re.compile(r"^(short|reasonless|oversized|badzip|zipslip|lyinglength|texttype|"
                      r"status-\d{3}|errorpage-\d{3}|slow-\d+|stall-\d+|trickle-\d+|"
                      r"stamp-(?:none|\d{4}-\d{2}-\d{2}-\d{2}:\d{2}:\d{2}))$")
LAST_UPDATE = re.compile(rb"<LastUpdate\s*/>|<LastUpdate(?:\s[^>]*)?>.*?</LastUpdate\s*>", re.S)
FIRST_TAG = re.compile(rb"<[A-Za-z_][^>]*>")
CONTENT_TYPES = {".xml": "text/xml", ".png": "image/png", ".jpg": "image/jpeg"}


def book_id(index):
    """The catalogue's book id of title index: 22 characters."""
    return "%06d_KvdStoreTitle00" % index


def catalogue_title(index):
    return [
        ("Comic_Title", "Store Title %04d" % index),
        ("ISSUE_Num", str(index % 50 + 1)),
        ("PUBLISHER", PUBLISHERS[index % len(PUBLISHERS)]),
        ("GENRE", GENRES[index % len(GENRES)]),
        ("ARTIST", ARTISTS[index % len(ARTISTS)]),
        ("WRITER", WRITERS[(index // 2) % len(WRITERS)]),
        ("PRICE", str(99 + (index % 5) * 100)),
        ("Rating", RATINGS[index % len(RATINGS)]),
        ("RELEASE_DATE", "2009-%02d-%02d" % (index % 12 + 1, index % 28 + 1)),
        ("BOOK_PAGEVALE_ID", book_id(index)),
    ]


def reason_of(code):
    try:
        return http.HTTPStatus(code).phrase
    except ValueError:
        return "Status"


def xml_text(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def with_stamp(document, scenarios):
    """The document with its LastUpdate as the stamp scenarios ask."""
    for scenario in scenarios:
        if not scenario.startswith("stamp-"):
            continue
        stamp = scenario[len("stamp-"):]
        document = LAST_UPDATE.sub(b"", document)
        root = FIRST_TAG.search(document)
        if stamp != "none" and root is not None:
            element = b"<LastUpdate>" + stamp.encode() + b"</LastUpdate>"
            document = document[:root.end()] + element + document[root.end():]
    return document


def news_feed(count):
    items = "".join("<item><title>News item %d</title><description>What happened in story %d."
                    "</description><link>http://news.example.invalid/story/%d</link></item>"
                    % (i, i, i) for i in range(count))
    return ('<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel>'
            "<title>Comic news</title><link>http://news.example.invalid/</link>"
            "<description>The local news feed</description>%s</channel></rss>" % items).encode()


def error_page(code, message):
    return ("<html><head><title>%d %s</title></head><body><h1>%s</h1><p>%s</p></body></html>"
            % (code, reason_of(code), reason_of(code), message)).encode()


def zip_of(entries):
    """A ZIP archive of (name, bytes) entries, names kept exactly as given."""
    import zipfile
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2009, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    return out.getvalue()


def folder_entries(folder, prefix=""):
    """The files under folder as (prefix + relative path, bytes), in name order."""
    entries = []
    if not os.path.isdir(folder):
        return entries
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder).replace(os.sep, "/")
            with open(path, "rb") as stream:
                entries.append((prefix + relative, stream.read()))
    return entries


class tState:
    """The state folder."""

    def __init__(self, folder, name):
        self.folder = folder
        self.name = name
        self.lock = threading.Lock()

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def read_json(self, name, default):
        try:
            with open(self.path(name), "r", encoding="utf-8") as stream:
                return json.load(stream)
        except (OSError, ValueError):
            return default

    def write_json(self, name, value):
        temporary = self.path(name + ".new")
        with open(temporary, "w", encoding="utf-8") as stream:
            json.dump(value, stream)
        os.replace(temporary, self.path(name))

    def log(self, path, scenarios, fields):
        line = json.dumps({"server": self.name, "path": path, "scenarios": scenarios,
                           "fields": fields}, ensure_ascii=True) + "\n"
        # Both instances append to one file: one write each, under a file lock.
        with self.lock:
            descriptor = os.open(self.path("requests.jsonl"),
                                 os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o600)
            try:
                fcntl.flock(descriptor, fcntl.LOCK_EX)
                os.write(descriptor, line.encode())
            finally:
                os.close(descriptor)

    def catalogue(self, sort_key):
        settings = self.read_json("catalogue.json", {})
        count = int(settings.get("titles", 0))
        stamp = int(settings.get("stamp", DEFAULT_STAMP))
        titles = [catalogue_title(i) for i in range(count)]
        column = SORT_COLUMNS.get(sort_key)
        if column is not None:
            def key(title):
                value = dict(title)[column]
                return int(value) if column == "PRICE" else value
            titles.sort(key=key)
        return titles, stamp


class tReply:
    def __init__(self, status=200, body=b"", content_type="text/plain"):
        self.status = status
        self.body = body
        self.content_type = content_type
        self.reason = None


class tHandler(socketserver.StreamRequestHandler):
    """One request a connection, answered and closed. Nothing is printed: queries
    hold passwords."""

    def handle(self):
        request = self.rfile.readline(65537).decode("latin-1").rstrip("\r\n")
        while True:
            line = self.rfile.readline(65537)
            if not line or line in (b"\r\n", b"\n"):
                break
        words = request.split(" ")
        if len(words) != 3 or words[0] != "GET":
            try:
                self.wfile.write(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n"
                                 b"Connection: close\r\n\r\n")
            except OSError:
                pass
            return
        self.path = words[1]
        self.answer_get()

    def answer_get(self):
        state = self.server.state
        target = urllib.parse.urlsplit(self.path)
        segments = [s for s in target.path.split("/") if s != ""]
        scenarios = []
        while segments and SCENARIO.match(segments[0]):
            scenarios.append(segments.pop(0))
        path = "/" + "/".join(segments)
        fields = []
        if target.query:
            for pair in target.query.split("&"):
                name, _, value = pair.partition("=")
                fields.append([urllib.parse.unquote(name, errors="replace"),
                               urllib.parse.unquote(value, errors="replace")])
        state.log(path, scenarios, fields)
        try:
            reply = self.answer(state, path, dict((f[0], f[1]) for f in fields), scenarios)
            self.send(reply, scenarios)
        except OSError:
            pass

    # The endpoints -----------------------------------------------------------

    def answer(self, state, path, query, scenarios):
        if path.startswith("/KVD_Content/"):
            return self.content(state, path[len("/KVD_Content/"):], scenarios)
        if path == "/feed.php":
            return self.feed(state, query)
        endpoint = path.rsplit("/", 1)[-1]
        if path.startswith("/kvd/") and re.match(r"^[A-Za-z]+\.cgi$", endpoint):
            kept = state.path("replies", endpoint)
            if os.path.isfile(kept):
                return self.kept_reply(kept, endpoint)
        handlers = {
            "/kvd/UserLogin.cgi": self.user_login,
            "/kvd/Account.cgi": self.account,
            "/kvd/QueryTitles.cgi": self.query_titles,
            "/kvd/Purchase.cgi": self.purchase,
            "/kvd/DownloadBook.cgi": self.download_book,
            "/kvd/Complete.cgi": self.complete,
        }
        handler = handlers.get(path)
        if handler is None:
            return tReply(404, b"Not found\n")
        return handler(state, query, scenarios)

    def content(self, state, name, scenarios):
        folder = os.path.realpath(state.path("KVD_Content"))
        file = os.path.realpath(os.path.join(folder, urllib.parse.unquote(name, errors="replace")))
        if not file.startswith(folder + os.sep) or not os.path.isfile(file):
            return tReply(404, b"Not found\n")
        with open(file, "rb") as stream:
            data = stream.read()
        extension = os.path.splitext(file)[1].lower()
        if extension == ".xml":
            data = with_stamp(data, scenarios)
        return tReply(200, data, CONTENT_TYPES.get(extension, "application/octet-stream"))

    def feed(self, state, query):
        kept = state.path("feed.xml")
        if os.path.isfile(kept):
            with open(kept, "rb") as stream:
                return tReply(200, stream.read(), "application/rss+xml")
        count = min(self.number(query.get("items", "10")), 100000)
        return tReply(200, news_feed(count), "application/rss+xml")

    def kept_reply(self, file, endpoint):
        with open(file, "rb") as stream:
            data = stream.read()
        line, _, body = data.partition(b"\n")
        line = line.rstrip(b"\r").decode("latin-1")
        if not line.startswith("HTTP/"):
            line = "HTTP/1.1 " + line
        reply = tReply(200, body, self.content_type_of(endpoint))
        reply.status_line = line
        parts = line.split(" ", 2)
        reply.status = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 200
        return reply

    @staticmethod
    def content_type_of(endpoint):
        if endpoint == "QueryTitles.cgi":
            return "application/zip"
        if endpoint == "DownloadBook.cgi":
            return "application/octet-stream"
        return "text/plain"

    def user_login(self, state, query, scenarios):
        accounts = state.read_json("accounts.json", {})
        entry = accounts.get(query.get("username", ""))
        if entry is None or entry.get("password") != query.get("password", ""):
            # A refused log-in is a page titled 403 without a message.
            return tReply(200, b"<html><head><title>403 Forbidden</title></head>"
                               b"<body></body></html>", "text/html")
        return tReply(200, entry.get("reply", "OK").encode())

    def account(self, state, query, scenarios):
        with state.lock:
            accounts = state.read_json("accounts.json", {})
            user = query.get("username", "")
            entry = accounts.get(user)
            kind = query.get("reqtype", "")
            if entry is not None and "reply" in entry:
                return tReply(200, entry["reply"].encode())
            if kind == "CHECK":
                return tReply(200, b"INUSE" if entry is not None else b"GOOD")
            if kind == "CREATE":
                if entry is not None:
                    return tReply(200, b"EXISTS")
                accounts[user] = {"password": query.get("password", "")}
                state.write_json("accounts.json", accounts)
                return tReply(200, b"SUCCESS")
        return tReply(200, error_page(500, ERROR_PAGE_MESSAGES[500]), "text/html")

    def query_titles(self, state, query, scenarios):
        kind = query.get("reqtype", "")
        if kind == "STORE":
            sort_key = query.get("sortkeys", "")
            titles, stamp = state.catalogue(sort_key)
            first = self.number(query.get("first"))
            count = self.number(query.get("count"))
            xml = ['<?xml version="1.0" ?>', "<Titles>"]
            for title in titles[first:first + count]:
                xml.append("<Title>" + "".join("<%s>%s</%s>" % (name, xml_text(value), name)
                                               for name, value in title) + "</Title>")
            xml.append("</Titles>")
            name = "StoreQuery_STORE_%d_%d_%s_%010d.query" % (first, first + 200, sort_key, stamp)
            return self.archive([(name, "\n".join(xml).encode())], scenarios)
        if kind == "IMAGES":
            first = self.number(query.get("first"))
            count = self.number(query.get("count"))
            titles, _ = state.catalogue("")
            entries = []
            for title in titles[first:first + count]:
                identity = dict(title)["BOOK_PAGEVALE_ID"]
                prefix = "%s/%s/" % (identity[:3], identity)
                entries += folder_entries(state.path("images", identity[:3], identity), prefix)
            return self.archive(entries, scenarios)
        if kind == "PREVIEWS":
            identity = query.get("titles", "")
            entries = []
            pages = folder_entries(state.path("previews", identity)) if self.plain(identity) else []
            if pages:
                entries.append(("%s/%s/%s_Previews.zip" % (identity[:3], identity, identity),
                                zip_of(pages)))
            archive = self.archive(entries, scenarios)
            archive.body = ("%012X" % len(archive.body)).encode() + archive.body
            return archive
        return tReply(200, error_page(500, ERROR_PAGE_MESSAGES[500]), "text/html")

    def purchase(self, state, query, scenarios):
        token = os.urandom(16).hex()
        os.makedirs(state.path("tokens"), exist_ok=True)
        with open(state.path("tokens", token), "w", encoding="utf-8") as stream:
            stream.write(query.get("kvdID", ""))
        return tReply(200, token.encode())

    def download_book(self, state, query, scenarios):
        token = query.get("token", "")
        identity = query.get("kvdID", "")
        issued = None
        if self.plain(token):
            try:
                with open(state.path("tokens", token), "r", encoding="utf-8") as stream:
                    issued = stream.read()
            except OSError:
                issued = None
        if issued is None or issued != identity:
            return tReply(200, error_page(403, "The download token is not valid."), "text/html")
        folder = state.path("books", identity)
        if not self.plain(identity) or not os.path.isdir(folder):
            return tReply(200, error_page(404, "The book is not in the store."), "text/html")
        archive = self.archive(folder_entries(folder), scenarios)
        stated = len(archive.body) + (4096 if "lyinglength" in scenarios else 0)
        archive.body = ("%012X" % stated).encode() + archive.body
        archive.content_type = "application/octet-stream"
        return archive

    def complete(self, state, query, scenarios):
        return tReply(200, b"OK")

    # Helpers -----------------------------------------------------------------

    @staticmethod
    def number(text):
        try:
            return max(0, int(text or "0"))
        except ValueError:
            return 0

    @staticmethod
    def plain(name):
        return re.match(r"^[A-Za-z0-9_.-]{1,200}$", name or "") is not None and \
            name not in (".", "..")

    @staticmethod
    def archive(entries, scenarios):
        if "zipslip" in scenarios:
            entries = entries + [("../x", b"outside"), ("/abs", b"outside")]
        data = zip_of(entries)
        if "badzip" in scenarios:
            data = b"PK\x03\x04" + bytes((i * 37 + 11) % 256 for i in range(len(data)))
        return tReply(200, data, "application/zip")

    # Sending -----------------------------------------------------------------

    def send(self, reply, scenarios):
        status = reply.status
        body = reply.body
        content_type = reply.content_type
        status_line = getattr(reply, "status_line", None)
        for scenario in scenarios:
            if scenario.startswith("errorpage-"):
                code = int(scenario[len("errorpage-"):])
                body = error_page(code, ERROR_PAGE_MESSAGES.get(code, "The store failed."))
                content_type = "text/html"
                status, status_line = 200, None
        for scenario in scenarios:
            if scenario.startswith("status-"):
                status, status_line = int(scenario[len("status-"):]), None
        if "texttype" in scenarios:
            content_type = "text/plain"
        if status_line is None:
            status_line = "HTTP/1.1 %d" % status
            if "reasonless" not in scenarios:
                status_line += " " + reason_of(status)
        elif "reasonless" in scenarios:
            status_line = " ".join(status_line.split(" ", 2)[:2])
        if status < 200 or status in (204, 304):
            body = b""

        delay = 0
        trickle = None
        stall = None
        for scenario in scenarios:
            if scenario.startswith("slow-"):
                delay = int(scenario[len("slow-"):])
            if scenario.startswith("stall-"):
                stall = int(scenario[len("stall-"):])
            if scenario.startswith("trickle-"):
                trickle = int(scenario[len("trickle-"):])
        if delay:
            time.sleep(delay / 1000.0)

        headers = [status_line, "Content-Type: " + content_type, "Connection: close"]
        if 300 <= status < 400:
            # Where a client that follows redirects would go next.
            headers.append("Location: http://127.0.0.1:%d/kvd/Complete.cgi"
                           % self.server.server_address[1])
        if "oversized" in scenarios:
            headers.append("Transfer-Encoding: chunked")
            self.wfile.write(("\r\n".join(headers) + "\r\n\r\n").encode("latin-1"))
            piece = b"\0" * PIECE
            for _ in range(OVERSIZED_BYTES // PIECE):
                self.wfile.write(b"%X\r\n" % len(piece) + piece + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
            return
        headers.append("Content-Length: %d" % len(body))
        self.wfile.write(("\r\n".join(headers) + "\r\n\r\n").encode("latin-1"))
        if "short" in scenarios:
            body = body[:len(body) // 2]
        if stall is not None and body:
            self.wfile.write(body[:1])
            self.wfile.flush()
            time.sleep(stall / 1000.0)
            body = body[1:]
        if trickle is None:
            self.wfile.write(body)
        else:
            for at in range(0, len(body), PIECE):
                if at:
                    time.sleep(trickle / 1000.0)
                self.wfile.write(body[at:at + PIECE])


class tServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def watch_parent():
    # The test that started this server holds the other end of standard input.
    try:
        while sys.stdin.buffer.read(4096):
            pass
    except OSError:
        pass
    os._exit(0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--state", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--port", type=int, default=0)
    arguments = parser.parse_args()
    os.makedirs(arguments.state, exist_ok=True)
    server = tServer(("127.0.0.1", arguments.port), tHandler)
    server.state = tState(arguments.state, arguments.name)
    threading.Thread(target=watch_parent, daemon=True).start()
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever(poll_interval=0.05)


if __name__ == "__main__":
    main()
