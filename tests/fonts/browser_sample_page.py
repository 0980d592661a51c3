#!/usr/bin/env python3
"""A sample web page of the code table, saved by mamedot-conv beside the web font folder
that mamedot-conv writes, served over HTTP and drawn by headless Chromium: the first line
of the table must show the device's glyphs for codes 0 to 15, dot for dot, and the font
information page must draw its first table in the display font.

usage: browser_sample_page.py CONV GLYPH_TEXT [SCREENSHOT]
Exit status 77 (skipped) when no Chromium is installed."""

import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

SKIP = 77
DEVICE_SCALE = 4  # screen pixels per CSS pixel, so that each glyph dot covers several


def code_table_text():
    """The opening code table: 16 lines of the display characters U+0100 + 16r + c."""
    return "".join("".join(chr(0x100 + 16 * r + c) for c in range(16)) + "\n" for r in range(16))


def glyph_rows(glyph_text, code):
    numbers = [int(v) for v in glyph_text.split()]
    return numbers[8 * code : 8 * code + 8]


def read_png(path):
    """Width, height and rows of (r, g, b) triples of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("unsupported PNG layout %r" % (header,))
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * bpp : x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def ink_grid(rows):
    return [[(r * 299 + g * 587 + b * 114) < 128000 for (r, g, b) in row] for row in rows]


def check_first_line(ink, glyph_text):
    """Finds code 1's solid square (code 0 is blank, so it is the first ink of the line)
    and compares every dot of codes 0 to 15 with the glyph table. The page leaves the text
    at the browser's default 16 px, two CSS pixels per dot. Returns a list of problems,
    empty when the line is right."""
    top = next((y for y, row in enumerate(ink) if any(row)), None)
    if top is None:
        return ["the page shows no ink at all"]
    side = 16 * DEVICE_SCALE
    dot = side // 8
    band = ink[top : top + side]
    left = min(row.index(True) for row in band if any(row))
    solid = all(all(row[left + 1 : left + side - 1]) for row in ink[top + 1 : top + side - 1])
    if not solid or len(band) < side or left + 16 * side > len(ink[0]):
        return ["no solid %d px square of ink where code 1 sits (first ink at %d,%d): "
                "the text is not drawn in Mamedot, a fallback font?" % (side, left, top)]
    problems = []
    for code in range(16):
        cell_left = left + (code - 1) * side
        for r, bits in enumerate(glyph_rows(glyph_text, code)):
            for c in range(8):
                x = cell_left + c * dot + dot // 2
                y = top + r * dot + dot // 2
                expected = bool((bits >> (7 - c)) & 1)
                if ink[y][x] != expected:
                    problems.append("code %d, dot row %d column %d: %s" %
                                    (code, r, c, "ink where the glyph has none" if ink[y][x] else "no ink"))
    return problems


def has_solid_square(ink, side):
    """Whether some side by side square (less a pixel of antialiasing at each edge) is all
    ink, as code 1's glyph is in the display font and no letter is in a text font."""
    inner = side - 2
    for y in range(len(ink) - inner):
        row, x = ink[y], 0
        while x <= len(row) - inner:
            if all(row[x : x + inner]):
                if all(all(ink[y + d][x : x + inner]) for d in range(inner)):
                    return True
                x += 1
            else:
                x += 1
    return False


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(directory):
    """python3 -m http.server on 127.0.0.1, once it answers."""
    port = free_port()
    server = subprocess.Popen(
        [sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1", "--directory", directory],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    base = "http://127.0.0.1:%d/" % port
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        try:
            urllib.request.urlopen(base, timeout=1).close()
            return server, base
        except OSError:
            if server.poll() is not None:
                break
            time.sleep(0.1)
    server.kill()
    server.wait()
    raise RuntimeError("the HTTP server did not answer on " + base)


def screenshot(chromium, url, profile, out, size="320,160", scale=DEVICE_SCALE):
    args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile, "--hide-scrollbars", "--window-size=" + size,
            "--force-device-scale-factor=%d" % scale, "--virtual-time-budget=5000",
            "--screenshot=" + out, url]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium refuses to start its sandbox as root
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=False)
    if not os.path.exists(out):
        raise RuntimeError("Chromium wrote no screenshot")


def run(conv, directory):
    table = os.path.join(directory, "table.txt")
    with open(table, "w", encoding="utf-8", newline="\n") as f:
        f.write(code_table_text())
    page = os.path.join(directory, "SampleWeb.html")
    subprocess.run([conv, "encode", "--form", "html", "-o", page, table], check=True, timeout=60)
    subprocess.run([conv, "font", "--web", directory], check=True, timeout=60)
    return "SampleWeb.html"


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    conv, glyph_path = sys.argv[1], sys.argv[2]
    kept = sys.argv[3] if len(sys.argv) == 4 else "browser_sample_page.png"
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("SKIPPED: no chromium on PATH (scripts/install-deps.sh installs it)")
        return SKIP
    with open(glyph_path, encoding="ascii") as f:
        glyph_text = f.read()
    with tempfile.TemporaryDirectory(prefix="mamedot-web-") as work:
        site = os.path.join(work, "site")
        os.mkdir(site)
        page = run(conv, site)
        server, base = serve(site)
        try:
            shot = os.path.join(work, "shot.png")
            screenshot(chromium, base + page, os.path.join(work, "profile"), shot)
            font_shot = os.path.join(work, "font_page.png")
            # The page's glyph cells are 32 px, eight times the dot at scale 1.
            screenshot(chromium, base + "ij/font/index.html", os.path.join(work, "profile"),
                       font_shot, size="700,420", scale=1)
        finally:
            server.kill()
            server.wait()
        shutil.copyfile(shot, kept)
        _, _, font_rows = read_png(font_shot)
    _, _, rows = read_png(kept)
    problems = check_first_line(ink_grid(rows), glyph_text)
    if not has_solid_square(ink_grid(font_rows), 32):
        problems.append("the font information page shows no solid glyph square: its fonts did not load")
    for p in problems[:20]:
        print("FAIL:", p)
    if problems:
        print("%d problems; the screenshot is %s" % (len(problems), os.path.abspath(kept)))
        return 1
    print("codes 0 to 15 drawn with the device's glyphs; screenshot %s" % os.path.abspath(kept))
    return 0


if __name__ == "__main__":
    sys.exit(main())
