// The characters the page's fonts are cut to (web/glyphs.js): Latin always, and every other
// character the game's scenes and code write, so no text the game draws falls back to a box.
//
//   node --test tests/web/glyphs.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { glyphList } = require('../../web/glyphs.js');

const top = path.join(__dirname, '..', '..');

// Whether a unicodes list (single points and ranges) holds the character.
function holds(list, code) {
  return list.some((item) => {
    const [lo, hi = lo] = item.slice(2).split('-').map((h) => parseInt(h, 16));
    return code >= lo && code <= hi;
  });
}

test('every character of every text in the game\'s scenes is in the fonts', () => {
  const list = glyphList(['content', 'src', 'app'].map((d) => path.join(top, d)));
  const missing = new Set();
  const visit = (value) => {
    if (typeof value === 'string') {
      // Line breaks are layout, not glyphs.
      for (const ch of value) if (ch >= ' ' && !holds(list, ch.codePointAt(0))) missing.add(ch);
    } else if (value && typeof value === 'object') {
      Object.values(value).forEach(visit);
    }
  };
  const scenes = path.join(top, 'content', 'scenes');
  for (const file of fs.readdirSync(scenes)) visit(JSON.parse(fs.readFileSync(path.join(scenes, file), 'utf8')));
  assert.deepStrictEqual([...missing], []);
  // Far fewer than the blocks of signs they come from.
  assert.ok(!holds(list, 0x2200) && !holds(list, 0x27a0), 'whole blocks of signs the game never writes');
});

test('characters are found in the code as well as the content, Latin always', (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quivvle-glyphs-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  fs.mkdirSync(path.join(dir, 'ui'));
  fs.writeFileSync(path.join(dir, 'ui', 'Close.cpp'), 'const char* kClose = "✕";\n');
  fs.writeFileSync(path.join(dir, 'Menu.json'), '{"text": "◀ Menu", "name": "Ωmega"}');
  fs.writeFileSync(path.join(dir, 'picture.png'), Buffer.from('\x89PNG ☃ not text'));
  const list = glyphList([dir]);
  for (const ch of '✕◀Ω') assert.ok(holds(list, ch.codePointAt(0)), ch);
  for (const ch of 'Aéő—€') assert.ok(holds(list, ch.codePointAt(0)), ch);
  assert.ok(!holds(list, '☃'.codePointAt(0)), 'a character from a picture\'s bytes');
});
