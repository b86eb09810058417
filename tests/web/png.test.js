// The page's picture repacker (web/png.js): smaller files with the very same pixels, pictures
// it cannot read left alone, and pictures stored undeflated for a compressed package.
//
//   node --test tests/web/png.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { repack, stored } = require('../../web/png.js');
const { plainPng, decode } = require('./pictures.js');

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

test('a stored picture holds the same pixels and packs tighter inside a compressed package', () => {
  const content = path.join(__dirname, '..', '..', 'content', 'resources', 'flag-png-square-xs');
  const flags = ['brazil', 'china', 'india'].map((name) => repack(fs.readFileSync(path.join(content, `${name}_flag-png-square-xs.png`))));
  const packed = (pictures) => zlib.brotliCompressSync(Buffer.concat(pictures)).length;
  const kept = flags.map(stored);
  kept.forEach((png, i) => assert.ok(decode(png).px.equals(decode(flags[i]).px), `flag ${i}: the pixels changed`));
  assert.ok(packed(kept) < 0.9 * packed(flags), `${packed(kept)} bytes packed, against ${packed(flags)} deflated`);
  const notPng = Buffer.from('not a picture');
  assert.ok(stored(notPng).equals(notPng));
});
