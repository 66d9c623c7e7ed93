#!/usr/bin/env python3
"""check_png.py SVG PNG: the browser's rendering of the picture SVG, read
back from PNG: not blank, and each case's colour at its marks on the
plot and along its line.  Only the standard library: zlib for the PNG."""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

NS = '{http://www.w3.org/2000/svg}'


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB(A) PNG."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat, head = 8, b'', None
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IHDR':
            head = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    w, h, depth, ctype, _, _, interlace = head
    if depth != 8 or ctype not in (2, 6) or interlace != 0:
        sys.exit(f'{path}: depth {depth}, colour type {ctype}, interlace {interlace}: not read here')
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(h):
        f, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pr) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, bpp)])
        prev = line
    return w, h, rows


def rgb(hexcolour):
    return tuple(int(hexcolour[i:i + 2], 16) for i in (1, 3, 5))


def near(a, b, tol=40):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def main():
    svg_path, png_path = sys.argv[1], sys.argv[2]
    root = ET.parse(svg_path).getroot()
    w, h, rows = read_png(png_path)
    fails = []
    if (w, h) != (int(root.get('width')), int(root.get('height'))):
        fails.append(f'{w}x{h} pixels, not the picture\'s {root.get("width")}x{root.get("height")}')
        w, h = min(w, int(root.get('width'))), min(h, int(root.get('height')))

    def has(x, y, colour, r):
        x, y = int(round(x)), int(round(y))
        return any(near(rows[j][i], colour)
                   for j in range(max(0, y - r), min(h, y + r + 1))
                   for i in range(max(0, x - r), min(w, x + r + 1)))

    ink = sum(1 for row in rows[:h] for p in row[:w] if not near(p, (255, 255, 255), 8))
    if ink < 0.03 * w * h:
        fails.append(f'nearly blank: {ink} pixels of {w * h} not white')

    # Every mark of every case, with its case, to tell the hidden ones.
    marks = []
    for g in root.iter(NS + 'g'):
        if g.get('class') == 'points':
            for m in g:
                marks.append((g.get('data-case'), float(m.get('data-x')),
                              float(m.get('data-y')), rgb(m.get('fill')),
                              m.get('class').startswith('mark')))
    rings = [(e.get('data-case'), float(e.get('cx')), float(e.get('cy')))
             for e in root.iter(NS + 'circle') if e.get('class') == 'result']
    cases = sorted({m[0] for m in marks}, key=int)
    if not cases:
        fails.append('no case drawn')
    for case in cases:
        seen = 0
        for c, x, y, colour, small in marks:
            if c != case:
                continue
            # The marks in the rows at the edges stand 7 apart, and are small.
            apart, ring_apart = (5, 9) if small else (12, 12)
            if any(oc != c and abs(ox - x) < apart and abs(oy - y) < apart
                   for oc, ox, oy, _, _ in marks) or \
               any(oc != c and abs(ox - x) < ring_apart and abs(oy - y) < ring_apart
                   for oc, ox, oy in rings):
                continue
            seen += 1
            if not has(x, y, colour, 1):
                fails.append(f'case {case}: no {colour} at its mark ({x}, {y})')
        if seen == 0:
            fails.append(f'case {case}: every mark hidden, nothing checked')
    # Along each line: the colour of its case's marks on a good share of
    # it (dashes leave gaps).
    colour_of = {m[0]: m[3] for m in marks}
    for e in root.iter(NS + 'polyline'):
        if e.get('class') != 'line':
            continue
        colour = colour_of.get(e.get('data-case'), rgb(e.get('stroke')))
        pts = [tuple(map(float, p.split(','))) for p in e.get('points').split()]
        hit = total = 0
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            steps = int(max(abs(x1 - x0), abs(y1 - y0)))
            for s in range(steps):
                t = s / steps
                x, y = x0 + t * (x1 - x0), y0 + t * (y1 - y0)
                # Between the marks, which would show the colour anyway.
                if any(abs(mx - x) < 9 and abs(my - y) < 9 for _, mx, my, _, _ in marks):
                    continue
                total += 1
                hit += has(x, y, colour, 2)
        if total == 0 or hit < 0.15 * total:
            fails.append(f'case {e.get("data-case")}: its colour on {hit} of {total} '
                         'pixels along its line')
    for f in fails:
        print(f'{png_path}: {f}', file=sys.stderr)
    print(f'{png_path}: {len(cases)} cases checked, {len(fails)} faults')
    return 1 if fails else 0


sys.exit(main())
