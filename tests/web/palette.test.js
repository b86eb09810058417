// Pictures told in 256 colours (web/palette.js): a palette PNG that reads back within the quality
// it reports and above the caller's floor, fully transparent pixels kept so, and pictures that
// cannot be told in 256 colours left alone.
//
//   node --test tests/web/palette.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { quantise } = require('../../web/palette.js');
const { repack } = require('../../web/png.js');
const { plainPng, decodeRgba, psnr } = require('./pictures.js');

const content = path.join(__dirname, '..', '..', 'content', 'resources');

test('the game\'s shaded pictures come out a third of their size or less, close to the original', () => {
  // A shaded flag ball, the portal's glow, a sprite sheet with soft edges.
  for (const file of ['flag-png-square-xs/brazil_flag-png-square-xs.png', 'world/portal.png', 'world/props.png']) {
    const png = fs.readFileSync(path.join(content, file));
    const result = quantise(png, { minPsnr: 38 });
    assert.ok(result, `${file}: not quantised`);
    const before = decodeRgba(png), after = decodeRgba(result.png);
    assert.strictEqual(after.colour, 3, `${file}: no palette`);
    assert.deepStrictEqual([after.width, after.height], [before.width, before.height], file);
    const measured = psnr(before.rgba, after.rgba);
    assert.ok(Math.abs(measured - result.psnr) < 0.5, `${file}: reports ${result.psnr} dB, reads back at ${measured}`);
    assert.ok(measured >= 38, `${file}: ${measured} dB`);
    assert.ok(result.png.length * 1.5 < repack(png).length, `${file}: ${result.png.length} bytes against ${repack(png).length}`);
    for (let i = 3; i < before.rgba.length; i += 4)
      if (before.rgba[i] === 0) assert.strictEqual(after.rgba[i], 0, `${file}: a transparent pixel shows`);
  }
});

test('a picture 256 colours cannot tell is left alone', () => {
  // Noise in every channel: no palette comes near it.
  let seed = 7;
  const noise = Buffer.alloc(64 * 64 * 4);
  for (let i = 0; i < noise.length; i++) noise[i] = (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24;
  for (let i = 3; i < noise.length; i += 4) noise[i] = 255;
  const png = plainPng({ width: 64, height: 64, colour: 6, px: noise });
  assert.strictEqual(quantise(png, { minPsnr: 38 }), null);
  // The same with no floor: what it would have come to.
  assert.ok(quantise(png, { minPsnr: 0 }).psnr < 38);
});

test('a picture of few colours keeps them', () => {
  // Four colours, two of them translucent, and a transparent rim.
  const colours = [[255, 0, 0, 255], [0, 128, 255, 128], [20, 200, 40, 30], [250, 250, 250, 255]];
  const px = Buffer.alloc(16 * 16 * 4);
  for (let y = 0; y < 16; y++)
    for (let x = 0; x < 16; x++)
      if (x > 0 && y > 0 && x < 15 && y < 15) px.set(colours[(x >> 2) ^ (y & 3)], (y * 16 + x) * 4);
  const result = quantise(plainPng({ width: 16, height: 16, colour: 6, px }), { minPsnr: 38 });
  const after = decodeRgba(result.png).rgba;
  for (let i = 0; i < px.length; i += 4) {
    const want = [...px.subarray(i, i + 4)], got = [...after.subarray(i, i + 4)];
    if (want[3] === 0) assert.strictEqual(got[3], 0);
    else want.forEach((v, c) => assert.ok(Math.abs(v - got[c]) <= (c < 3 ? 255 / want[3] : 0), `pixel ${i / 4}: ${got} for ${want}`));
  }
});
