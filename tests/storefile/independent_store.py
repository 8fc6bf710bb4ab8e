#!/usr/bin/env python3
"""A second, independent reader and writer of the store file, held against vantoric-cli.

Files written here must load in the CLI with the expected results (valid and malformed), and
files the CLI writes must read back here.
"""
import os
import struct
import subprocess
import sys
import tempfile

KEY = b"Dpeq ckw fzv sowzdqa njsk, Aek cqu Azdlqk!"
MAGIC = b"User-UserInfo"


def scramble(plain):
    return bytes((b - KEY[i % 41]) & 0xFF for i, b in enumerate(plain))


def unscramble(stored):
    return bytes((b + KEY[i % 41]) & 0xFF for i, b in enumerate(stored))


def i32(v):
    return struct.pack("<i", v)


def f32(v):
    return struct.pack("<f", v)


def write_store(groups, stats=(), extras=(), version=2):
    """groups: [(name, [(key, index, [values], [(tag, [a], [b])])], [(f0..f3, [vector])])]"""
    out = bytearray(MAGIC) + bytes([version]) + i32(len(groups))
    for name, records, entries in groups:
        out += i32(len(name)) + name + i32(len(records))
        for key, index, values, subs in records:
            out += i32(key) + i32(len(values)) + i32(index) + b"".join(f32(v) for v in values)
            if version == 2:
                out += i32(len(subs))
                for tag, a, b in subs:
                    out += i32(tag) + i32(len(a)) + b"".join(i32(x) for x in a + b)
        if version == 2:
            out += i32(len(entries))
            for fields, vector in entries:
                out += b"".join(i32(f) for f in fields) + i32(len(vector))
                out += b"".join(i32(x) for x in vector)
    out += i32(len(stats))
    for key, vectors in stats:
        out += i32(key) + i32(len(vectors[0]))
        for vec in vectors:
            out += b"".join(f32(v) for v in vec)
    out += i32(len(extras))
    for extra in extras:
        out += b"".join(i32(x) for x in extra)
    return bytes(out)


class Cursor:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("truncated")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def f32(self):
        return struct.unpack("<f", self.take(4))[0]


def read_store(plain):
    c = Cursor(plain)
    assert c.take(13) == MAGIC
    version = c.take(1)[0]
    groups = []
    for _ in range(c.i32()):
        name = c.take(c.i32())
        records = []
        for _ in range(c.i32()):
            key, count, index = c.i32(), c.i32(), c.i32()
            values = [c.f32() for _ in range(count)]
            subs = []
            if version == 2:
                for _ in range(c.i32()):
                    tag, n = c.i32(), c.i32()
                    subs.append((tag, [c.i32() for _ in range(n)], [c.i32() for _ in range(n)]))
            records.append((key, index, values, subs))
        entries = []
        if version == 2:
            for _ in range(c.i32()):
                fields = [c.i32() for _ in range(4)]
                entries.append((fields, [c.i32() for _ in range(c.i32())]))
        groups.append((name, records, entries))
    stats = []
    for _ in range(c.i32()):
        key, n = c.i32(), c.i32()
        stats.append((key, [[c.f32() for _ in range(n)] for _ in range(5)]))
    extras = [[c.i32() for _ in range(7)] for _ in range(c.i32())]
    return groups, stats, extras


def fmt(v):
    return "%g" % v


def expected_dump(groups, stats, extras):
    lines = []
    for gid, (name, records, entries) in enumerate(groups, 1):
        lines.append("group %d %s records %d entries %d" % (gid, name.decode(), len(records), len(entries)))
        for key, index, values, _ in records:
            lines.append(" ".join(["record", str(key), str(index)] + [fmt(v) for v in values]))
    lines.append("statistics %d" % len(stats))
    for key, vectors in stats:
        parts = ["stat", str(key), str(len(vectors[0]))]
        for label, vec in zip(["mean", "variance", "maximum", "minimum", "absolute"], vectors):
            parts += [label] + [fmt(v) for v in vec]
        lines.append(" ".join(parts))
    lines.append("extra %d" % len(extras))
    return "\n".join(lines) + "\n"


failures = []
checks = [0]


def check(what, ok, detail=""):
    checks[0] += 1
    if not ok:
        failures.append("%s %s" % (what, detail))
        print("FAIL:", what, detail)


def run(cli, path, *args):
    return subprocess.run([cli, "--store", path, *args], capture_output=True, text=True)


def main():
    cli = sys.argv[1]
    tmp = tempfile.mkdtemp(prefix="independent_store_")
    path = os.path.join(tmp, "DerevadEzor")

    def put(plain):
        with open(path, "wb") as f:
            f.write(scramble(plain))

    groups = [
        (b"ShuangSeQiu",
         [(2007, 1, [3, 8, 15, 22, 27, 31, 9, 5, 0, 0], [(2, [7, 8], [9, 10])]),
          (3007, 1, [3, 8, 15, 22, 27, 31], []),
          (2007, 2, [0.5, -1.25, 0, 0, 0, 0, 0, 0, 0, 0], [])],
         [([1, 2, 3, 3], [42, 43])]),
        (b"QiXingCai", [(2008, 1, [-1] * 10, [])], []),
        (b"Lottery_3", [], []),
    ]
    stats = [(2007, [[1, 2], [3, 4], [5, 6], [7, 8], [9, 10]])]
    extras = [[1, 2, 3, 4, 5, 6, 7]]

    for version in (2, 1):
        g = groups if version == 2 else [(n, [(k, i, v, []) for k, i, v, _ in r], []) for n, r, _ in groups]
        put(write_store(g, stats, extras, version))
        r = run(cli, path, "dump")
        check("valid v%d loads" % version, r.returncode == 0, r.stderr)
        check("valid v%d dump" % version, r.stdout == expected_dump(g, stats, extras),
              "\n" + r.stdout)

    def header(version=2, groups=1):
        return MAGIC + bytes([version]) + i32(groups)

    malformed = [
        ("version 3", header(3, 0) + i32(0) + i32(0), -1021),
        ("magic", b"Vser-UserInfo" + bytes([2]) + i32(0) + i32(0) + i32(0), -1017),
        ("12 bytes", MAGIC[:12], -1017),
        ("empty file", b"", -1017),
        ("name length 0", header() + i32(0), -1016),
        ("name length 255", header() + i32(255) + b"x" * 255, -1016),
        ("short name", header() + i32(5) + b"abc", -1003),
        ("duplicate name", header(2, 2) + (i32(1) + b"A" + i32(0) + i32(0)) * 2 + i32(0) * 2, -1004),
        ("10001 group entries", header() + i32(1) + b"A" + i32(0) + i32(10001), -1016),
        ("huge record count", header() + i32(2) + b"AB" + i32(2147483647) + i32(1) * 3, -1016),
        ("negative key", header() + i32(1) + b"A" + i32(1) + i32(-1) + i32(1) + i32(1), -1016),
    ]
    for what, plain, code in malformed:
        put(plain)
        r = run(cli, path, "dump")
        check(what, r.returncode == 1 and r.stderr.strip() == "load failed: %d" % code,
              "rc=%d stderr=%r" % (r.returncode, r.stderr))

    entries_ok = header() + i32(1) + b"A" + i32(0) + i32(10000) + (i32(1) * 2 + i32(0) * 3) * 10000
    put(entries_ok + i32(0) * 2)
    r = run(cli, path, "dump")
    check("10000 group entries", r.returncode == 0 and "entries 10000" in r.stdout, r.stderr)

    r = run(cli, os.path.join(tmp, "missing"), "dump")
    check("missing file", r.returncode == 1 and r.stderr.strip() == "load failed: -1016", r.stderr)

    # What the CLI writes reads back here: the first store file's layout.
    os.remove(path)
    r = run(cli, path, "init")
    check("init", r.returncode == 0, r.stderr)
    with open(path, "rb") as f:
        g, s, e = read_store(unscramble(f.read()))
    names = [n.decode() for n, _, _ in g]
    check("init groups", names == ["ShuangSeQiu", "QiXingCai"] + ["Lottery_%d" % i for i in range(3, 11)],
          str(names))
    ssq = [(k, i, v) for k, i, v, _ in g[0][1]]
    check("init ssq slots", ssq == [(y, i, [0.0] * 10) for y in range(2003, 2011) for i in range(1, 201)])
    qxc = [(k, i, v) for k, i, v, _ in g[1][1]]
    check("init qxc slots", qxc == [(y, i, [-1.0] * 10) for y in range(2004, 2011) for i in range(1, 201)])
    check("init no statistics or extras", s == [] and e == [])
    check("init refuses to overwrite", run(cli, path, "init").returncode == 1)

    print("storefile: %d passed, %d failed" % (checks[0] - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
