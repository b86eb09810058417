// The page's packing step (web/pack.js): the service worker's build version follows every
// cached file, and the compressed copies are the files' own bytes, kept only where they save.
//
//   node --test tests/web/pack.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { pack } = require('../../web/pack.js');

// A page's sources and a build folder with what emscripten would have left in it.
function makeBuild() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'quivvle-pack-'));
  const source = path.join(top, 'web'), build = path.join(top, 'build');
  const text = (name) => `// ${name}\n${'let quivvle = 1;\n'.repeat(50)}`;
  for (const name of ['index.html', 'offline.js', 'install.js', 'manifest.webmanifest', 'sw.js']) {
    fs.mkdirSync(path.dirname(path.join(source, name)), { recursive: true });
    fs.writeFileSync(path.join(source, name), text(name));
  }
  fs.mkdirSync(path.join(source, 'icons'));
  for (const name of ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png'])
    fs.writeFileSync(path.join(source, 'icons', name), text(name));
  fs.mkdirSync(build);
  fs.writeFileSync(path.join(build, 'quivvle.js'), text('quivvle.js'));
  fs.writeFileSync(path.join(build, 'quivvle.wasm'), crypto.randomBytes(3000));  // does not shrink
  fs.writeFileSync(path.join(build, 'quivvle.data'), text('quivvle.data'));
  return { top, source, build };
}

const buildOf = (build) => {
  const worker = fs.readFileSync(path.join(build, 'sw.js'), 'utf8');
  const m = /^self\.QUIVVLE_BUILD = (.*);\n/.exec(worker);
  assert.ok(m, 'the worker does not start with its build');
  return JSON.parse(m[1]);
};

test('the worker caches every file under a version that follows them', (t) => {
  const { top, source, build } = makeBuild();
  t.after(() => fs.rmSync(top, { recursive: true, force: true }));
  const first = pack(source, build);
  const listed = buildOf(build);
  assert.strictEqual(listed.version, first.version);
  assert.deepStrictEqual([...listed.files].sort(), ['./', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png',
    'install.js', 'manifest.webmanifest', 'offline.js', 'quivvle.data', 'quivvle.js', 'quivvle.wasm'].sort());
  assert.ok(fs.readFileSync(path.join(build, 'sw.js'), 'utf8').endsWith(fs.readFileSync(path.join(source, 'sw.js'), 'utf8')));

  const workerTime = fs.statSync(path.join(build, 'sw.js')).mtimeMs;
  assert.strictEqual(pack(source, build).version, first.version, 'the same files, the same build');
  assert.strictEqual(fs.statSync(path.join(build, 'sw.js')).mtimeMs, workerTime, 'an unchanged worker was written again');

  const changes = [
    ['the game\'s content', () => fs.appendFileSync(path.join(build, 'quivvle.data'), 'more'), 'build'],
    ['the page', () => fs.appendFileSync(path.join(source, 'index.html'), '<!-- new -->'), 'source'],
    ['an icon', () => fs.appendFileSync(path.join(source, 'icons', 'icon-512.png'), 'x'), 'source'],
  ];
  const seen = new Set([first.version]);
  for (const [what, change] of changes) {
    change();
    const { version } = pack(source, build);
    assert.ok(!seen.has(version), `a change to ${what} kept the version`);
    seen.add(version);
  }
});

test('compressed copies decompress to their files and are kept only where they save bytes', (t) => {
  const { top, source, build } = makeBuild();
  t.after(() => fs.rmSync(top, { recursive: true, force: true }));
  fs.writeFileSync(path.join(build, 'quivvle.wasm.br'), 'left from an older build');
  pack(source, build);
  for (const name of ['quivvle.js', 'quivvle.data', 'index.html', 'sw.js']) {
    const bytes = fs.readFileSync(path.join(build, name));
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(build, `${name}.br`))).equals(bytes), name);
    assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(build, `${name}.gz`))).equals(bytes), name);
  }
  for (const name of ['quivvle.wasm', 'icons/icon-192.png'])
    for (const suffix of ['.br', '.gz']) assert.ok(!fs.existsSync(path.join(build, name + suffix)), name + suffix);
});
