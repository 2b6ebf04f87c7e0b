#!/usr/bin/env python3
"""Makes the zip fixtures of tests/packages with Python's zipfile, so that the
package reader is tested against archives it did not write itself.

Run from the repository root:  python3 tools/make_package_fixtures.py
Writes tests/fixtures/packages/*.  Deterministic (fixed dates).
"""
import os
import struct
import zipfile

OUT = os.path.join("tests", "fixtures", "packages")
DATE = (1980, 1, 1, 0, 0, 0)


def member(zf, name, data, method=zipfile.ZIP_DEFLATED):
    info = zipfile.ZipInfo(name, DATE)
    info.compress_type = method
    zf.writestr(info, data)


def write_zip(name, members):
    path = os.path.join(OUT, name)
    with zipfile.ZipFile(path, "w") as zf:
        for m in members:
            member(zf, *m)
    return path


def patch_sizes(path, member_name, size):
    """Rewrites the declared uncompressed size of one member, in its local
    header and in the central directory, leaving the data as it is."""
    data = bytearray(open(path, "rb").read())
    name = member_name.encode()
    # Local header: signature PK\3\4, uncompressed size at offset 22.
    pos = 0
    while True:
        pos = data.find(b"PK\x03\x04", pos)
        if pos < 0:
            break
        nlen = struct.unpack_from("<H", data, pos + 26)[0]
        if data[pos + 30:pos + 30 + nlen] == name:
            struct.pack_into("<I", data, pos + 22, size)
        pos += 4
    # Central directory: signature PK\1\2, uncompressed size at offset 24.
    pos = 0
    while True:
        pos = data.find(b"PK\x01\x02", pos)
        if pos < 0:
            break
        nlen = struct.unpack_from("<H", data, pos + 28)[0]
        if data[pos + 46:pos + 46 + nlen] == name:
            struct.pack_into("<I", data, pos + 24, size)
        pos += 4
    open(path, "wb").write(bytes(data))


def patch_crc(path, member_name):
    """Flips the stored CRC-32 of one member (local header and directory)."""
    data = bytearray(open(path, "rb").read())
    name = member_name.encode()
    for sig, crc_at, nlen_at, name_at in ((b"PK\x03\x04", 14, 26, 30), (b"PK\x01\x02", 16, 28, 46)):
        pos = 0
        while True:
            pos = data.find(sig, pos)
            if pos < 0:
                break
            nlen = struct.unpack_from("<H", data, pos + nlen_at)[0]
            if data[pos + name_at:pos + name_at + nlen] == name:
                crc = struct.unpack_from("<I", data, pos + crc_at)[0]
                struct.pack_into("<I", data, pos + crc_at, crc ^ 0xFFFFFFFF)
            pos += 4
    open(path, "wb").write(bytes(data))


def main():
    os.makedirs(OUT, exist_ok=True)

    # A package written by another tool: CR LF index lines, upper-case hex
    # names, a stored (not deflated) member and an index member in capitals.
    index = ("ORNAK KIV LORBHANDLER PACKAGE FILE\r\n"
             "VERSION:1\r\n"
             "MODELNAME:RT-9K\r\n"
             "MELODY:0.QTN:414243:::1.QTN:6A6B\r\n"
             "PHRASE:0.QPH:70\r\n").encode("ascii")
    write_zip("pyzip.QPK", [
        ("PACKAGE.DAT", index),
        ("0.QTN", b"melody zero" * 10),
        ("1.QTN", b"melody one", zipfile.ZIP_STORED),
        ("0.QPH", b""),
    ])

    # Extraction that must stay inside the destination folder: a harmless
    # member first, then one whose name leaves the folder.
    hostile = {
        "parent": "../evil.txt",
        "nested_parent": "sub/../../evil.txt",
        "backslash_parent": "..\\evil.txt",
        "absolute": "/tmp/vq_evil_absolute.txt",
        "drive": "C:/evil.txt",
    }
    for tag, name in hostile.items():
        write_zip("slip_%s.zip" % tag, [("first.txt", b"first"), (name, b"evil")])

    # A member that declares almost 4 GiB but holds a few bytes.
    path = write_zip("declared_huge.zip", [("package.dat", b"small")])
    patch_sizes(path, "package.dat", 0xFFFFFFF0)

    # A member that declares fewer bytes than it holds.
    path = write_zip("declared_short.zip", [("data.bin", b"x" * 1000)])
    patch_sizes(path, "data.bin", 10)

    # A real bomb in small: 4 MiB of zeros in a few kilobytes.
    write_zip("zeros_4mib.zip", [("zeros.bin", b"\0" * (4 * 1024 * 1024))])

    # A member whose stored CRC does not match its data.
    path = write_zip("bad_crc.zip", [("package.dat", b"ORNAK KIV LORBHANDLER PACKAGE FILE\n")])
    patch_crc(path, "package.dat")

    # A complete package cut short in the middle of its data.
    full = write_zip("truncated_full.tmp", [
        ("package.dat", index),
        ("0.QTN", bytes(range(256)) * 64),
    ])
    data = open(full, "rb").read()
    open(os.path.join(OUT, "truncated.QPK"), "wb").write(data[: len(data) // 2])
    os.remove(full)

    # An empty member.
    write_zip("empty_member.zip", [("empty.bin", b"")])


if __name__ == "__main__":
    main()
