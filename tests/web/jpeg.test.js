// Opaque pictures as JPEGs (web/jpeg.js): a JPEG far smaller than the PNG, read back by libjpeg
// at the same size and the quality it reports, and no JPEG for a picture with any transparency.
//
//   node --test tests/web/jpeg.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { asJpeg } = require('../../web/jpeg.js');
const { decodeRgba, psnr } = require('./pictures.js');

const content = path.join(__dirname, '..', '..', 'content', 'resources');

test('an opaque sky becomes a JPEG a fraction of its size, at the quality it reports', () => {
  const png = fs.readFileSync(path.join(content, 'world', 'bg_planet.png'));
  const { jpeg, psnr: reported } = asJpeg(png, { quality: 88 });
  assert.deepStrictEqual([...jpeg.subarray(0, 3)], [0xff, 0xd8, 0xff], 'not a JPEG');
  assert.ok(jpeg.length * 2 < png.length, `${jpeg.length} bytes against ${png.length}`);
  const back = execFileSync('djpeg', ['-pnm'], { input: jpeg, maxBuffer: 1 << 28 });
  const original = decodeRgba(png);
  const head = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(back.toString('latin1', 0, 32));
  assert.deepStrictEqual([Number(head[1]), Number(head[2])], [original.width, original.height]);
  const rgb = back.subarray(head[0].length);
  const rgba = Buffer.alloc(original.rgba.length, 255);
  for (let i = 0; i < rgb.length / 3; i++) rgb.copy(rgba, 4 * i, 3 * i, 3 * i + 3);
  const measured = psnr(original.rgba, rgba, 3);
  assert.ok(Math.abs(measured - reported) < 0.5, `reports ${reported} dB, reads back at ${measured}`);
  assert.ok(measured > 36, `${measured} dB`);
});

test('a picture with any transparency stays a PNG', () => {
  // The flag ball's corners are transparent.
  const png = fs.readFileSync(path.join(content, 'flag-png-square-xs', 'brazil_flag-png-square-xs.png'));
  assert.strictEqual(asJpeg(png, { quality: 88 }), null);
  assert.strictEqual(asJpeg(Buffer.from('not a picture'), { quality: 88 }), null);
});
