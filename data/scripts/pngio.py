"""Reading and writing 8-bit RGBA PNG pictures with the standard library only."""
import struct
import zlib


def read_png(path):
    """Returns (width, height, rows) with rows a list of bytearrays of RGBA pixels."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos = 8
    idat = b""
    width = height = colour = depth = 0
    palette = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0:
                raise ValueError(path + ": only 8-bit, non-interlaced pictures")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        previous = line
        rgba = bytearray(width * 4)
        for x in range(width):
            if colour == 6:
                rgba[4 * x:4 * x + 4] = line[4 * x:4 * x + 4]
            elif colour == 2:
                rgba[4 * x:4 * x + 3] = line[3 * x:3 * x + 3]
                rgba[4 * x + 3] = 255
            elif colour == 0:
                rgba[4 * x:4 * x + 4] = bytes((line[x], line[x], line[x], 255))
            elif colour == 4:
                rgba[4 * x:4 * x + 4] = bytes((line[2 * x],) * 3 + (line[2 * x + 1],))
            else:
                i = line[x]
                rgba[4 * x:4 * x + 4] = palette[3 * i:3 * i + 3] + b"\xff"
        rows.append(rgba)
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def blend(dst_rows, dx, dy, src_rows, sx, sy, w, h, dst_w, dst_h):
    """Draws the src rectangle (sx, sy, w, h) over dst at (dx, dy), alpha blended."""
    for y in range(h):
        ty = dy + y
        if ty < 0 or ty >= dst_h:
            continue
        src = src_rows[sy + y]
        dst = dst_rows[ty]
        for x in range(w):
            tx = dx + x
            if tx < 0 or tx >= dst_w:
                continue
            s = 4 * (sx + x)
            a = src[s + 3]
            if a == 0:
                continue
            d = 4 * tx
            for c in range(3):
                dst[d + c] = (src[s + c] * a + dst[d + c] * (255 - a)) // 255
            dst[d + 3] = max(dst[d + 3], a)
