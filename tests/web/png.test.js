// The page's picture repacker (web/png.js): smaller files with the very same pixels, and
// pictures it cannot read left alone.
//
//   node --test tests/web/png.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { repack } = require('../../web/png.js');

// A PNG written the plainest way (every row unfiltered, deflate without compression), so the
// pixels it holds are the test's own bytes, read by no code under test.
function plainPng({ width, height, colour, depth = 8, interlace = 0, px, extra = [], idatParts = 1 }) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (b) => {
    let c = 0xffffffff;
    for (const x of b) c = crcTable[(c ^ x) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = depth;
  header[9] = colour;
  header[12] = interlace;
  const stride = px.length / height;
  const raw = Buffer.alloc(height * (stride + 1));
  for (let y = 0; y < height; y++) px.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  const data = zlib.deflateSync(raw, { level: 0 });
  const step = Math.ceil(data.length / idatParts);
  const idats = [];
  for (let at = 0; at < data.length; at += step) idats.push(chunk('IDAT', data.subarray(at, at + step)));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        ...extra.map(([t, d]) => chunk(t, Buffer.from(d))), ...idats, chunk('IEND', Buffer.alloc(0))]);
}

// The pixels of an 8-bit, not interlaced PNG, decoded the way the format's own description
// reads, apart from the code under test.
function decode(png) {
  let at = 8, header = null;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    if (type === 'IHDR') header = png.subarray(at + 8, at + 21);
    if (type === 'IDAT') idat.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
  const bpp = { 0: 1, 2: 3, 4: 2, 6: 4 }[header[9]];
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const type = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const r = raw[y * (stride + 1) + 1 + x];
      const a = x >= bpp ? px[y * stride + x - bpp] : 0;
      const b = y ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y ? px[(y - 1) * stride + x - bpp] : 0;
      const p = a + b - c;
      const nearest = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
                    : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      px[y * stride + x] = (r + [0, a, b, (a + b) >> 1, nearest][type]) & 0xff;
    }
  }
  return { width, height, px };
}

// Gradients with a glossy spot and a sharp edge: every filter wins somewhere.
function pixels(width, height, channels) {
  const px = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++)
      for (let c = 0; c < channels; c++) {
        const spot = Math.max(0, 60 - Math.hypot(x - 10, y - 8) * 6);
        px[(y * width + x) * channels + c] = x > 20 ? 200 - c * 30 : (x * 7 + y * 3 * (c + 1) + spot) & 0xff;
      }
  return px;
}

test('a repacked picture holds the same pixels in fewer bytes', () => {
  const cases = [
    { name: 'RGBA', colour: 6, channels: 4 },
    { name: 'RGB', colour: 2, channels: 3 },
    { name: 'grey with alpha', colour: 4, channels: 2 },
    { name: 'grey', colour: 0, channels: 1 },
    { name: 'split image data and a text chunk', colour: 6, channels: 4, idatParts: 3, extra: [['tEXt', 'Software\0quivvle']] },
  ];
  for (const c of cases) {
    const px = pixels(33, 17, c.channels);
    const before = plainPng({ width: 33, height: 17, colour: c.colour, px, extra: c.extra, idatParts: c.idatParts });
    const after = repack(before);
    assert.ok(after.length < before.length, `${c.name}: ${after.length} bytes, not fewer than ${before.length}`);
    const read = decode(after);
    assert.deepStrictEqual([read.width, read.height], [33, 17], c.name);
    assert.ok(read.px.equals(px), `${c.name}: the pixels changed`);
    if (c.extra) assert.ok(after.includes(Buffer.from('Software\0quivvle')), `${c.name}: the text chunk is gone`);
  }
});

test('a picture it cannot read or better is returned as it was', () => {
  const cases = [
    { name: '16-bit', png: plainPng({ width: 4, height: 4, colour: 6, depth: 16, px: Buffer.alloc(4 * 4 * 8, 7) }) },
    { name: 'interlaced', png: plainPng({ width: 4, height: 4, colour: 6, interlace: 1, px: Buffer.alloc(4 * 4 * 4, 7) }) },
    { name: 'not a PNG', png: Buffer.from('GIF89a not a picture') },
    { name: 'cut short', png: plainPng({ width: 8, height: 8, colour: 6, px: pixels(8, 8, 4) }).subarray(0, 60) },
  ];
  for (const c of cases) assert.ok(repack(c.png).equals(c.png), c.name);
});

test('the game\'s own pictures come out smaller with the same pixels', () => {
  const content = path.join(__dirname, '..', '..', 'content', 'resources');
  for (const file of ['flag-png-square-xs/south-korea_flag-png-square-xs.png', 'world/ground.png', 'ui/icon_gear.png']) {
    const png = fs.readFileSync(path.join(content, file));
    const after = repack(png);
    assert.ok(after.length < png.length, `${file}: no smaller`);
    assert.ok(decode(after).px.equals(decode(png).px), `${file}: the pixels changed`);
  }
});
