"""The PNG encoder the sprite tools share: 8-bit RGBA, one IDAT chunk, zlib level 9, so the
same pixels always give the same bytes."""

import struct
import zlib


def encode_png(width, height, raw):
    """`raw` holds the image's rows top to bottom, each a filter byte (0) and width * 4 bytes."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))
