// PNG pictures packed tighter without a pixel changed: the image data filtered again row by row
// and deflated at the highest level, the picture kept only when that is smaller. The
// generator's pictures come out of SDL_image at its default level; the page pays for every byte.
'use strict';
const zlib = require('zlib');

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
// Bytes per pixel of the 8-bit colour types: grey, RGB, (palette), grey with alpha, RGBA.
const kChannels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

function chunksOf(png) {
  if (png.length < 8 || !png.subarray(0, 8).equals(kSignature)) return null;
  const chunks = [];
  for (let at = 8; at + 12 <= png.length;) {
    const length = png.readUInt32BE(at);
    if (at + 12 + length > png.length) return null;
    chunks.push({ type: png.toString('latin1', at + 4, at + 8), data: png.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return chunks;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The five filters of the format: each byte from its own value x, the one to its left a, above b
// and above-left c.
const filters = [
  (x) => x,
  (x, a) => x - a,
  (x, a, b) => x - b,
  (x, a, b) => x - ((a + b) >> 1),
  (x, a, b, c) => x - paeth(a, b, c),
];
const unfilters = [
  (r) => r,
  (r, a) => r + a,
  (r, a, b) => r + b,
  (r, a, b) => r + ((a + b) >> 1),
  (r, a, b, c) => r + paeth(a, b, c),
];

// Rows of pixels (no filter bytes) from the inflated image data; null when it does not fit.
function unfiltered(raw, width, height, bpp) {
  const stride = width * bpp;
  if (raw.length !== height * (stride + 1)) return null;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const type = raw[y * (stride + 1)];
    if (type > 4) return null;
    const undo = unfilters[type];
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      px[y * stride + x] = undo(raw[y * (stride + 1) + 1 + x], a, b, c) & 0xff;
    }
  }
  return px;
}

// The image data with every row under one filter, or (filter null) under the filter that gives
// the row the smallest sum of absolute differences, the usual guess at what deflates best.
function filtered(px, width, height, bpp, only) {
  const stride = width * bpp;
  const out = Buffer.alloc(height * (stride + 1));
  const row = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    let bestScore = Infinity;
    for (let type = 0; type < filters.length; type++) {
      if (only !== null && type !== only) continue;
      const apply = filters[type];
      let score = 0;
      for (let x = 0; x < stride; x++) {
        const a = x >= bpp ? px[y * stride + x - bpp] : 0;
        const b = y > 0 ? px[(y - 1) * stride + x] : 0;
        const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
        const v = apply(px[y * stride + x], a, b, c) & 0xff;
        row[x] = v;
        score += v < 128 ? v : 256 - v;
      }
      if (score < bestScore) {
        bestScore = score;
        out[y * (stride + 1)] = type;
        row.copy(out, y * (stride + 1) + 1);
      }
    }
  }
  return out;
}

/// The pixels of a PNG this module can repack (8-bit, not interlaced) as { width, height, bpp,
/// px }, or null.
function pixelsOf(png) {
  const chunks = chunksOf(png);
  const header = chunks && chunks[0] && chunks[0].type === 'IHDR' ? chunks[0].data : null;
  if (!header || header.length !== 13) return null;
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
  const depth = header[8], colour = header[9], interlace = header[12];
  if (depth !== 8 || interlace !== 0 || !(colour in kChannels)) return null;
  let raw;
  try {
    raw = zlib.inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  } catch (e) {
    return null;
  }
  const bpp = kChannels[colour];
  const px = unfiltered(raw, width, height, bpp);
  return px && { width, height, bpp, px };
}

/// Every pixel of a PNG pixelsOf() reads as red, green, blue and alpha bytes (a palette looked
/// up, a missing alpha opaque), or null.
function rgbaOf(png) {
  const picture = pixelsOf(png);
  if (!picture) return null;
  const { width, height, bpp, px } = picture;
  const chunks = chunksOf(png);
  const colour = chunks[0].data[9];
  const find = (type) => (chunks.find((c) => c.type === type) || {}).data;
  const palette = find('PLTE'), alphas = find('tRNS') || Buffer.alloc(0);
  if (colour === 3 && !palette) return null;
  const out = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    const at = i * bpp;
    let rgba;
    if (colour === 3) {
      const k = px[at];
      rgba = [palette[3 * k], palette[3 * k + 1], palette[3 * k + 2], k < alphas.length ? alphas[k] : 255];
    } else if (colour === 0 || colour === 4) {
      rgba = [px[at], px[at], px[at], colour === 4 ? px[at + 1] : 255];
    } else {
      rgba = [px[at], px[at + 1], px[at + 2], colour === 6 ? px[at + 3] : 255];
    }
    out.set(rgba, i * 4);
  }
  return { width, height, rgba: out };
}

// The image data in as few bytes as the filters and deflate's highest level give.
function packedImageData(px, width, height, bpp) {
  let best = null;
  for (const only of [null, 0, 1, 2, 3, 4]) {
    const data = zlib.deflateSync(filtered(px, width, height, bpp, only),
                                  { level: zlib.constants.Z_BEST_COMPRESSION, memLevel: 9 });
    if (!best || data.length < best.length) best = data;
  }
  return best;
}

/// The same picture in as few bytes as this module finds; the input itself when it cannot do
/// better or cannot read it. Every chunk but the image data is kept as it was.
function repack(png) {
  const picture = pixelsOf(png);
  if (!picture) return png;
  const { width, height, bpp, px } = picture;
  const best = packedImageData(px, width, height, bpp);
  const chunks = chunksOf(png);
  const parts = [kSignature];
  let placed = false;
  for (const c of chunks) {
    if (c.type !== 'IDAT') parts.push(chunk(c.type, c.data));
    else if (!placed) {
      parts.push(chunk('IDAT', best));
      placed = true;
    }
  }
  const out = Buffer.concat(parts);
  if (out.length >= png.length) return png;
  // Never trust a smaller file blindly: it must hold the very same pixels.
  const again = pixelsOf(out);
  if (!again || !again.px.equals(px)) throw new Error('a repacked picture lost pixels');
  return out;
}

/// The same PNG with its image data stored, not deflated (rows and filters as they were): for a
/// picture that travels inside a compressed package, where deflate's output only stands in the
/// way of the package's own, stronger compression. Input it cannot read is returned as it was.
function stored(png) {
  const chunks = chunksOf(png);
  if (!chunks || !pixelsOf(png)) return png;
  const raw = zlib.inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const parts = [kSignature];
  let placed = false;
  for (const c of chunks) {
    if (c.type !== 'IDAT') parts.push(chunk(c.type, c.data));
    else if (!placed) {
      parts.push(chunk('IDAT', zlib.deflateSync(raw, { level: 0 })));
      placed = true;
    }
  }
  return Buffer.concat(parts);
}

module.exports = { repack, stored, pixelsOf, rgbaOf, chunksOf, chunk, packedImageData, kSignature };
