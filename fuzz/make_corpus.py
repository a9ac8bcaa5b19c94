#!/usr/bin/env python3
"""Builds the fuzz targets' seed folders (fuzz/corpus/<target>/).

Seeds come from three places: the third-party reader corpus (copied with the
licence text of every source it came from, and a list of what came from
where), the project's regression inputs and test fixtures, and small files
made here (key-value store files, settings files, tiny PVR/CCZ/gzip files
cut from the real ones). Only files up to 64 KiB are taken: larger seeds
slow every mutation down. Run it again after adding regression inputs:

    python3 fuzz/make_corpus.py <third-party corpus folder>
"""
import base64, gzip, hashlib, json, os, re, shutil, struct, sys, zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "fuzz", "corpus")
REGRESSIONS = os.path.join(ROOT, "tests", "data", "regressions")
FIXTURES = os.path.join(ROOT, "tests", "data", "files")
LIMIT = 64 * 1024


def put(target, name, data):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def files_under(folder, pattern):
    for dirpath, _, names in os.walk(folder):
        for n in sorted(names):
            if re.search(pattern, n):
                yield os.path.join(dirpath, n)


def main(shared):
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    manifest = {e["dest"]: e for e in json.load(open(os.path.join(shared, "MANIFEST.json")))}
    used = {}  # corpus path -> targets

    def third_party(target, pattern, sub=""):
        for path in files_under(os.path.join(shared, sub), pattern):
            rel = os.path.relpath(path, shared)
            if rel.startswith("LICENSES") or rel not in manifest:
                continue
            data = read(path)
            if len(data) > (LIMIT // 4 if target == "png" else LIMIT):  # many pictures: the small ones
                continue
            put(target, rel.replace("/", "__"), data)
            used.setdefault(rel, set()).add(target)

    def ours(target, folder, pattern):
        for path in files_under(folder, pattern):
            put(target, "ours__" + os.path.relpath(path, folder).replace("/", "__"), read(path))

    third_party("csv", r"\.csv$", "csv")
    third_party("tmx", r"\.(tmx|tsx|tx)$", "tmx")
    third_party("sax", r"\.(tmx|tsx|tx)$", "tmx")
    third_party("plist_xml", r"\.plist$", "plist")
    third_party("plist_binary", r"^binary\.plist$", "plist")
    third_party("sprite_sheet", r"\.plist$", "spritesheet-plist")
    third_party("sprite_sheet", r"\.plist$", "pvr")
    third_party("particle", r"\.plist$", "particle-plist")
    third_party("png", r"\.png$")
    third_party("jpeg", r"\.jpe?g$")
    third_party("pvr", r"\.pvr$", "pvr")

    ours("tmx", REGRESSIONS, r"\.tmx$")
    ours("tmx", FIXTURES, r"\.tmx$")
    ours("sax", REGRESSIONS, r"\.xml$")
    ours("sax", FIXTURES, r"\.(xml|tmx)$")
    ours("animation", FIXTURES, r"^animation\.xml$")
    put("animation", "ours__two-animations.xml",
        b"<animations><plist>L01_anim.plist</plist><plist>../escape.plist</plist>"
        b"<animation><name>a1</name><delay>0.1</delay><spriteFrame>a1_01.png</spriteFrame>"
        b"<spriteFrame>a1_02.png</spriteFrame><flipX>true</flipX><flipY>false</flipY></animation>"
        b"<animation><name>a2</name><delay>-1e40</delay></animation></animations>")
    scripts = [
        b"0.5  tap 512 384\n1    down 1 100 200\n1.2  move 1 120 200\n1.4  up 1 140 200\n",
        b"# a drag and a pinch\n2    drag 100 300 600 300 0.5\n3    wheel 512 384 -2\n4    key back\n",
        b"5    background\n6    foreground\n7    shot seven-seconds.png\n",
        b"0 down 0 1 1\n0 down 0 1 1\n",
        b"1 tap 16384 0\n0.9 tap 1 1\n",
    ]
    for i, text in enumerate(scripts):
        put("input_script", "ours__script-%d.input" % i, text)
    ours("plist_binary", REGRESSIONS, r"\.bplist$")
    for kind, pattern in [("png", r"\.png$"), ("jpeg", r"\.jpe?g$"), ("pvr", r"\.pvr$"), ("tiff", r"\.tiff?$")]:
        ours(kind, os.path.join(REGRESSIONS, "image"), pattern)

    # Pictures embedded in particle descriptions: TIFF, gzip-wrapped TIFF and
    # PNG, as the designers' tools write them; and their base64 text.
    for path in files_under(os.path.join(shared, "particle-plist"), r"\.plist$"):
        text = read(path).decode("utf-8", "replace")
        m = re.search(r"<key>textureImageData</key>\s*<string>([^<]*)</string>", text)
        if not m:
            continue
        rel = os.path.relpath(path, shared)
        name = rel.replace("/", "__")
        encoded = m.group(1)
        raw = base64.b64decode(re.sub(r"\s", "", encoded))
        put("base64", name + ".b64", encoded[:4096].encode())
        used.setdefault(rel, set()).add("base64")
        inner = raw
        if raw[:2] == b"\x1f\x8b":
            if len(raw) <= LIMIT:
                put("gzip", name + ".gz", raw)
                used[rel].add("gzip")
            inner = gzip.decompress(raw)
        if inner[:4] in (b"MM\x00*", b"II*\x00") and len(inner) <= LIMIT:
            put("tiff", name + ".tiff", inner)
            used[rel].add("tiff")

    # PVR v3 and CCZ seeds, small: the real v3 headers with an 8 x 8 picture.
    for path in files_under(os.path.join(shared, "pvr", "tacent-v3"), r"\.pvr$"):
        data = read(path)
        meta = struct.unpack_from("<I", data, 48)[0]
        header = bytearray(data[: 52 + meta])
        struct.pack_into("<II", header, 24, 8, 8)  # height, width
        small = bytes(header) + data[52 + meta : 52 + meta + 8 * 8 * 2]
        rel = os.path.relpath(path, shared)
        put("pvr", rel.replace("/", "__") + ".8x8.pvr", small)
        ccz = b"CCZ!" + struct.pack(">HHII", 0, 2, 0, len(small)) + zlib.compress(small)
        put("ccz", rel.replace("/", "__") + ".8x8.pvr.ccz", ccz)
        put("gzip", rel.replace("/", "__") + ".8x8.pvr.gz", gzip.compress(small, mtime=0))
        put("gzip", rel.replace("/", "__") + ".8x8.pvr.zlib", zlib.compress(small))
        used.setdefault(rel, set()).update({"pvr", "ccz", "gzip"})
    # The encrypted container's header: refused without a key.
    prot = os.path.join(shared, "pvr", "untp-ccz", "protection.pvr.ccz")
    put("ccz", "pvr__untp-ccz__protection.pvr.ccz.head", read(prot)[:512])
    used.setdefault("pvr/untp-ccz/protection.pvr.ccz", set()).add("ccz")
    put("ccz", "pvr__untp-ccz__normal.pvr.ccz.head", read(os.path.join(shared, "pvr/untp-ccz/normal.pvr.ccz"))[:512])
    used.setdefault("pvr/untp-ccz/normal.pvr.ccz", set()).add("ccz")

    # Base64 as the records keep it.
    for i, text in enumerate([b"MTIw", b"a2V5X2hpbnRfcXVhbnRpdHk=", b"YW=", b"YWJj", b"", b"Zm9v YmFy\n", b"A"]):
        put("base64", "ours__record-%d.b64" % i, text)

    # Key-value store files in the store's own form.
    def store(records):
        def esc(s):
            out = ""
            for c in s:
                o = ord(c)
                out += {"\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": "\\r"}.get(
                    c, "\\x%02X" % o if o < 0x20 or o == 0x7F else c)
            return out
        lines = ["# zandrel key-value store 1"] + ["%s\t%s" % (esc(k), esc(v)) for k, v in sorted(records.items())]
        lines.append("# end %d" % len(records))
        return ("\n".join(lines) + "\n").encode()
    put("kvstore", "ours__empty.txt", store({}))
    put("kvstore", "ours__records.txt", store({"a2V5X2hpbnRfcXVhbnRpdHk=": "4", "key_first_play_game": "false",
                                             "key_rate_us_never": "true", "b64": "MTcwMDAwMDAwMA=="}))
    put("kvstore", "ours__escapes.txt", store({"tab\tkey": "line\nfeed\r\x01\x7f\\", "": "empty key"}))
    put("kvstore", "ours__truncated.txt", store({"k": "v", "l": "w"})[:-8])

    # Settings files; the first byte picks the key saved and the length of
    # the value (taken from the input's end), see fuzz_settings_xml.cpp.
    settings = [
        b'<?xml version="1.0" encoding="UTF-8"?>\n<STUserDefaultRoot/>\n',
        b'<?xml version="1.0" encoding="UTF-8"?>\n<STUserDefaultRoot>\n    <key_complete_flag>3</key_complete_flag>\n'
        b'    <key_music_volume>0.800000</key_music_volume>\n    <NormalHighScoreL01>MTIw</NormalHighScoreL01>\n'
        b'    <key_level_picture_L01>true</key_level_picture_L01>\n</STUserDefaultRoot>\n',
        b'<STUserDefaultRoot><a>&amp;&lt;&#13;&#0;&#x10FFFF;</a><k><![CDATA[raw <text>]]></k><a>second</a></STUserDefaultRoot>',
        b'<STUserDefaultRoot><k>&#32;</k><e></e><n><x>nested</x></n></STUserDefaultRoot>',
    ]
    for i, s in enumerate(settings):
        put("settings_xml", "ours__settings-%d.xml" % i, bytes([0x28 + i]) + s)
    for path in files_under(os.path.join(REGRESSIONS, "stuserdefault"), r"\.xml$"):
        put("settings_xml", "ours__" + os.path.basename(path), b"\x29" + read(path))

    # Licences of everything copied, and where each file came from.
    lic_out = os.path.join(OUT, "LICENSES")
    os.makedirs(lic_out, exist_ok=True)
    repos = sorted({manifest[rel]["repo"] for rel in used})
    for name in sorted(os.listdir(os.path.join(shared, "LICENSES"))):
        shutil.copy(os.path.join(shared, "LICENSES", name), lic_out)
    with open(os.path.join(OUT, "SOURCES.md"), "w") as f:
        f.write("# Where the seeds come from\n\n")
        f.write("Files named `<folder>__<file>` are third-party files (or, where the table says so, cut from one)\n"
                "taken from the reader corpus, byte for byte unless noted; their licences are in `LICENSES/`\n"
                "(they must travel with the files). Files named `ours__...` are the project's own.\n\n")
        f.write("| file | seeds of | repository | commit | licence |\n| --- | --- | --- | --- | --- |\n")
        for rel in sorted(used):
            e = manifest[rel]
            f.write("| %s | %s | %s | %s | %s |\n" % (rel, ", ".join(sorted(used[rel])), e["repo"], e["commit"][:12],
                                                      e["licence"]))
        f.write("\nCut or re-packed (not byte for byte): `*.8x8.pvr` (the header of the named file set to 8 x 8,\n"
                "followed by its first 128 pixel bytes), `*.8x8.pvr.ccz/.gz/.zlib` (that file compressed), `*.head`\n"
                "(the first 512 bytes), and the `.b64`, `.gz` and `.tiff` seeds of particle descriptions (their\n"
                "embedded texture, at its successive layers of wrapping).\n")
    print("repositories:", ", ".join(repos))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "shared", "corpus"))
