// The content as the page packs it (web/stage.js): each picture in its lightest form that still
// looks the same (a JPEG for an opaque sky, a palette for a translucent flag, a PNG still for
// a picture the game hands on as a file), other files as they are, and a picture staged by an
// older way of staging done again.
//
//   node --test tests/web/stage.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { stage } = require('../../web/stage.js');
const { plainPng, decodeRgba, psnr } = require('./pictures.js');

const resources = path.join(__dirname, '..', '..', 'content', 'resources');

// A corner of the game's sunny sky, small enough to stage at once.
function skyCorner() {
  const sky = decodeRgba(fs.readFileSync(path.join(resources, 'world', 'bg_grass.png')));
  const side = 160;
  const px = Buffer.alloc(side * side * 4);
  for (let y = 0; y < side; y++) sky.rgba.copy(px, y * side * 4, (y * sky.width + 300) * 4, (y * sky.width + 300 + side) * 4);
  return plainPng({ width: side, height: side, colour: 6, px });
}

// A content folder with one opaque sky, one flag ball and a scene, and where it is staged to.
function makeContent(t) {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'quivvle-stage-'));
  t.after(() => fs.rmSync(top, { recursive: true, force: true }));
  const content = path.join(top, 'content'), out = path.join(top, 'staged');
  fs.mkdirSync(path.join(content, 'world'), { recursive: true });
  fs.writeFileSync(path.join(content, 'world', 'sky.png'), skyCorner());
  // The same sky as the share sheet's card, which goes out to other apps as a PNG file.
  fs.mkdirSync(path.join(content, 'resources', 'share'), { recursive: true });
  fs.writeFileSync(path.join(content, 'resources', 'share', 'card.png'), skyCorner());
  fs.copyFileSync(path.join(resources, 'flag-png-square-xs', 'china_flag-png-square-xs.png'), path.join(content, 'world', 'flag.png'));
  fs.writeFileSync(path.join(content, 'Main.json'), '{"name": "Main"}');
  return { content, out };
}

test('each picture is staged lighter in the form that suits it, other files as they are', (t) => {
  const { content, out } = makeContent(t);
  stage(content, out);
  // What goes on the wire: the whole folder compressed, as the package is.
  const packed = (dir) => zlib.brotliCompressSync(Buffer.concat(['world/sky.png', 'world/flag.png', 'Main.json']
    .map((name) => fs.readFileSync(path.join(dir, name))))).length;
  assert.ok(packed(out) * 2 < packed(content), `${packed(out)} bytes packed, against ${packed(content)}`);
  const sky = fs.readFileSync(path.join(out, 'world', 'sky.png'));
  assert.deepStrictEqual([...sky.subarray(0, 3)], [0xff, 0xd8, 0xff], 'the opaque sky is not a JPEG');
  const card = fs.readFileSync(path.join(out, 'resources', 'share', 'card.png'));
  assert.strictEqual(card.toString('latin1', 1, 4), 'PNG', 'the shared card is no longer a PNG');
  const flag = path.join(out, 'world', 'flag.png');
  const staged = decodeRgba(fs.readFileSync(flag));
  assert.strictEqual(staged.colour, 3, 'the flag has no palette');
  assert.ok(psnr(decodeRgba(fs.readFileSync(path.join(content, 'world', 'flag.png'))).rgba, staged.rgba) >= 38);
  assert.strictEqual(fs.readFileSync(path.join(out, 'Main.json'), 'utf8'), '{"name": "Main"}');
});

test('a staged file is done again when its source or the staging is newer, else kept', (t) => {
  const { content, out } = makeContent(t);
  stage(content, out);
  const flag = path.join(out, 'world', 'flag.png'), scene = path.join(out, 'Main.json');
  // Marked so a file done again shows: the mark is gone.
  fs.writeFileSync(flag, 'marked');
  fs.writeFileSync(scene, 'marked');
  stage(content, out);
  assert.strictEqual(fs.readFileSync(flag, 'utf8'), 'marked', 'an up-to-date file was staged again');
  // Staged long ago, before the staging's code last changed.
  const longAgo = new Date('2001-01-01T00:00:00Z');
  fs.utimesSync(path.join(content, 'world', 'flag.png'), longAgo, longAgo);
  fs.utimesSync(flag, longAgo, longAgo);
  stage(content, out);
  assert.notStrictEqual(fs.readFileSync(flag, 'utf8'), 'marked', 'a file staged the old way was kept');
  // A source newer than its staged copy.
  fs.writeFileSync(path.join(content, 'Main.json'), '{"name": "Menu"}');
  fs.utimesSync(scene, longAgo, longAgo);
  stage(content, out);
  assert.strictEqual(fs.readFileSync(scene, 'utf8'), '{"name": "Menu"}');
  // A source gone.
  fs.rmSync(path.join(content, 'Main.json'));
  stage(content, out);
  assert.ok(!fs.existsSync(scene), 'a staged file outlived its source');
});
