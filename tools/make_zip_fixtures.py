#!/usr/bin/env python3
"""Archives made with Python's zipfile (not the program's writer) for the unpacking tests.

Run once from the repository root; the archives are committed under tests/data/platform/.
good.zip holds two files in a folder; the others each carry one entry that must be refused or
that cannot be read back whole.
"""
import stat
import zipfile
from pathlib import Path

OUT = Path("tests/data/platform")
OUT.mkdir(parents=True, exist_ok=True)

GOOD = [
    ("SetupsMeasurement/Lab.tvm", b"[Key]\tvalue\r\n" * 40),
    ("Filters/pink.emp", bytes(range(256)) * 8),
]


def write(name, entries, extra=None):
    with zipfile.ZipFile(OUT / name, "w", zipfile.ZIP_DEFLATED) as z:
        for n, data in entries:
            z.writestr(n, data)
        if extra:
            extra(z)


write("good.zip", GOOD)
for name, entry in [("dotdot.zip", "../x.tvm"), ("inner_dotdot.zip", "Filters/../../x.tvm"),
                    ("absolute.zip", "/abs.tvm"), ("drive.zip", "C:\\x.tvm"),
                    ("backslash_dotdot.zip", "Filters\\..\\..\\x.tvm")]:
    # zipfile itself turns "\" into "/" only on Windows; the stored name is kept as given here.
    write(name, GOOD, lambda z, e=entry: z.writestr(zipfile.ZipInfo(e), b"foreign"))


def add_link(z):
    info = zipfile.ZipInfo("SetupsMeasurement/link.tvm")
    info.create_system = 3
    info.external_attr = (stat.S_IFLNK | 0o777) << 16
    z.writestr(info, b"/etc/passwd")


write("link.zip", GOOD, add_link)

# Stored (not deflated), so the flipped byte is a data byte the CRC covers.
with zipfile.ZipFile(OUT / "crc.zip", "w", zipfile.ZIP_STORED) as z:
    for n, data in GOOD:
        z.writestr(n, data)
raw = bytearray((OUT / "crc.zip").read_bytes())
at = raw.find(b"[Key]")
raw[at] ^= 0x01
(OUT / "crc.zip").write_bytes(bytes(raw))

good = (OUT / "good.zip").read_bytes()
(OUT / "truncated.zip").write_bytes(good[: len(good) // 2])
