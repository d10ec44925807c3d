#!/usr/bin/env python3
"""Lays out the web build's content beside its page: the app's assets in packs under content/packs/,
one a fetch: "start" (what the first screens need: the logo, the consent, the menu, the shelf's story
details and each game's title voice) and one for each folder fetched when a game or a story opens; and
content/index.json, naming every file with its size and each pack's files in order (a pack is its files
one after another). Also writes the page's files (with the build's name in the service worker) and its
icon.

usage: pack_content.py ASSETS_DIR PAGE_SOURCE_DIR SITE_DIR
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import sys
import zlib

# Folders opened one at a time: a game's or a story's own pictures and sounds.
OPENED_FOLDER = re.compile(r"^(game|story)\d+_\d+_[a-z]+$")
# Inside those, what the menu and the shelf show, play or look for before a folder opens.
NEEDED_FIRST = re.compile(r"^(title\.mp3|story_thumb\.(plist|png)|story1_data\.json)$")
# What the app never reads itself: the start-up server's pictures (it serves them) and build stamps.
LEFT_OUT = re.compile(r"^(server/|\.|.*\.contentgen$)")
PAGE_FILES = ["index.html", "start.js", "manifest.webmanifest", "goodbye.svg"]
# The desktop's fallback fonts, in its order: a character a label's own font lacks is drawn by the
# first of them that has it. The page takes the content's own copy of each (the shell's fonts are
# these very files, so they cost nothing more); a fallback the content lacks goes into the first
# screens' pack itself, as "fallback-fonts/NAME".
FALLBACK_FONTS_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../engine/sdl/fallback_fonts.txt")
with open(FALLBACK_FONTS_LIST) as listed:
    FALLBACK_FONTS = [line.strip() for line in listed if line.startswith("/")]
FALLBACK_FOLDER = "fallback-fonts/"
# Kinds worth compressing that the page server does not compress itself (it does text): a .gz beside.
PACKED = re.compile(r".*\.(wasm|bin)$")


def content_files(assets):
    for folder, dirs, files in os.walk(assets):
        dirs.sort()
        for name in sorted(files):
            path = os.path.relpath(os.path.join(folder, name), assets).replace(os.sep, "/")
            if not LEFT_OUT.match(path):
                yield path


def digest(path):
    with open(path, "rb") as source:
        return hashlib.sha256(source.read()).hexdigest()


def index_of(assets, paths):
    """The index, and where each of its files is read from."""
    index = {"files": {}, "packs": {"start": []}, "fallbackFonts": []}
    sources = {}
    for path in paths:
        sources[path] = os.path.join(assets, path)
        index["files"][path] = os.path.getsize(sources[path])
        top, _, rest = path.partition("/")
        pack = top if rest and OPENED_FOLDER.match(top) and not NEEDED_FIRST.match(rest) else "start"
        index["packs"].setdefault(pack, []).append(path)
    first = {digest(sources[path]): path for path in index["packs"]["start"] if path.endswith((".ttf", ".otf"))}
    for font in FALLBACK_FONTS:
        if not os.path.exists(font):
            print("pack_content: no fallback font " + font + "; texts it would draw are left out", file=sys.stderr)
            continue
        path = first.get(digest(font))
        if not path:
            path = FALLBACK_FOLDER + os.path.basename(font)
            sources[path] = font
            index["files"][path] = os.path.getsize(font)
            index["packs"]["start"].append(path)
        index["fallbackFonts"].append(path)
    return index, sources


def write_pack(sources, paths, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target + ".part", "wb") as out:
        for path in paths:
            with open(sources[path], "rb") as source:
                out.write(source.read())
    if os.path.exists(target) and open(target, "rb").read() == open(target + ".part", "rb").read():
        os.remove(target + ".part")
        return
    os.replace(target + ".part", target)


def pack(path):
    packed = path + ".gz"
    if os.path.exists(packed) and os.path.getmtime(packed) >= os.path.getmtime(path):
        return
    with open(path, "rb") as source:
        data = gzip.compress(source.read(), 9, mtime=0)
    with open(packed + ".part", "wb") as out:
        out.write(data)
    os.replace(packed + ".part", packed)


def png(width, height, pixel):
    """A small RGBA PNG drawn by pixel(x, y) -> (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icon_pixel(x, y, size=192):
    """A yellow sun with a smile on the page's dark blue."""
    cx = cy = size / 2
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    eye = min(((x - cx + 28) ** 2 + (y - cy + 18) ** 2) ** 0.5, ((x - cx - 28) ** 2 + (y - cy + 18) ** 2) ** 0.5)
    smile = abs(((x - cx) ** 2 + (y - cy + 10) ** 2) ** 0.5 - 44) < 6 and y > cy + 14
    if d < 70 and (eye < 9 or smile):
        return (20, 24, 40, 255)
    if d < 70:
        return (255, 214, 90, 255)
    return (20, 24, 40, 255)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    assets, page, site = sys.argv[1:]
    paths = list(content_files(assets))
    if not paths:
        sys.exit("pack_content: no assets in " + assets)
    content = os.path.join(site, "content")
    index, sources = index_of(assets, paths)
    # A build's content is exactly its packs: nothing left over from an earlier layout.
    kept = {os.path.join(content, "packs", name + ".bin") for name in index["packs"]}
    kept |= {name + ".gz" for name in kept} | {os.path.join(content, "index.json")}
    for folder, _, files in os.walk(content):
        for name in files:
            if os.path.join(folder, name) not in kept:
                os.remove(os.path.join(folder, name))
    for folder, dirs, files in os.walk(content, topdown=False):
        if folder != content and not os.listdir(folder):
            os.rmdir(folder)
    for name, members in index["packs"].items():
        write_pack(sources, members, os.path.join(content, "packs", name + ".bin"))
    with open(os.path.join(content, "index.json"), "w") as out:
        json.dump(index, out, separators=(",", ":"), sort_keys=True)

    build = hashlib.sha256()
    for name in PAGE_FILES + ["sw.js"]:
        with open(os.path.join(page, name), "rb") as source:
            build.update(source.read())
    for extra in ["playroom.js", "playroom.wasm"]:
        with open(os.path.join(site, extra), "rb") as built:
            build.update(built.read())
    build.update(json.dumps(index, sort_keys=True).encode())
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(page, name), os.path.join(site, name))
    with open(os.path.join(page, "sw.js")) as source, open(os.path.join(site, "sw.js"), "w") as out:
        out.write(source.read().replace("@BUILD@", build.hexdigest()[:16]))
    with open(os.path.join(site, "icon.png"), "wb") as out:
        out.write(png(192, 192, icon_pixel))

    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            if PACKED.match(name):
                pack(path)

    start = sum(index["files"][p] for p in index["packs"]["start"])
    print("web content: %d files, %.1f MB first, %d folders opened later"
          % (len(paths), start / 1e6, len(index["packs"]) - 1))


if __name__ == "__main__":
    main()
