// Pictures for the page's picture tests, written and read apart from the code under test.
'use strict';
const zlib = require('zlib');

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
  const bpp = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[header[9]];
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

// Every pixel of a decoded picture as red, green, blue and alpha, a palette (PLTE, tRNS) looked
// up the way the format describes it.
function decodeRgba(png) {
  const chunks = new Map();
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    chunks.set(png.toString('latin1', at + 4, at + 8), png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const colour = chunks.get('IHDR')[9];
  const { width, height, px } = decode(png);
  const rgba = Buffer.alloc(width * height * 4);
  const palette = chunks.get('PLTE'), alphas = chunks.get('tRNS') || Buffer.alloc(0);
  for (let i = 0; i < width * height; i++) {
    if (colour === 3) {
      const k = px[i];
      rgba.set([palette[3 * k], palette[3 * k + 1], palette[3 * k + 2], k < alphas.length ? alphas[k] : 255], 4 * i);
    } else if (colour === 6) {
      px.copy(rgba, 4 * i, 4 * i, 4 * i + 4);
    } else {
      throw new Error(`colour type ${colour} is not read here`);
    }
  }
  return { width, height, colour, rgba };
}

// How far one RGBA picture is from another: PSNR in dB over the pixels not fully transparent in
// `want`, colours premultiplied by alpha (how they show on the screen); `channels` 3 leaves
// alpha out.
function psnr(want, got, channels = 4) {
  let squared = 0, counted = 0;
  for (let i = 0; i < want.length; i += 4) {
    if (want[i + 3] === 0) continue;
    for (let c = 0; c < channels; c++) {
      const w = c < 3 ? (want[i + c] * want[i + 3]) / 255 : want[i + 3];
      const g = c < 3 ? (got[i + c] * got[i + 3]) / 255 : got[i + 3];
      squared += (w - g) ** 2;
    }
    counted += channels;
  }
  return squared ? 10 * Math.log10((255 * 255 * counted) / squared) : Infinity;
}

module.exports = { plainPng, decode, decodeRgba, psnr };
