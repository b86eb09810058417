// Makes the built game a page that installs and starts offline, light on the wire:
//
//   node web/pack.js SOURCE_WEB_DIR BUILD_DIR
//
// copies the page's own files (index.html, its scripts, the manifest, the icons made lighter)
// beside what emscripten wrote (quivvle.js, .wasm, .data), writes the service worker with this build's
// version (a hash of every file it caches, so a new build is a new worker and a new cache),
// and leaves FILE.br and FILE.gz beside every file that compression shrinks, for the server
// to send as they are.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { lighterPicture } = require('./stage.js');

// The page's own files, as they lie in web/ and in the build.
const pageFiles = ['index.html', 'offline.js', 'install.js', 'manifest.webmanifest',
                   'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png'];
const gameFiles = ['quivvle.js', 'quivvle.wasm', 'quivvle.data'];
// Already compressed: PNG pictures gain nothing.
const keptAsIs = new Set(['.png']);

function compressed(bytes) {
  return {
    '.br': zlib.brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }),
    '.gz': zlib.gzipSync(bytes, { level: zlib.constants.Z_BEST_COMPRESSION }),
  };
}

// Written only when the bytes differ, so an unchanged file keeps its time (and its validator).
function writeIfChanged(file, bytes) {
  try {
    if (fs.readFileSync(file).equals(bytes)) return;
  } catch (e) {
    // none yet
  }
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(`${file}.part`, bytes);
  fs.renameSync(`${file}.part`, file);
}

function pack(sourceDir, buildDir) {
  for (const name of pageFiles) {
    const bytes = fs.readFileSync(path.join(sourceDir, name));
    // The manifest names its icons PNG pictures: lighter, but PNGs still.
    writeIfChanged(path.join(buildDir, name), path.extname(name) === '.png' ? lighterPicture(bytes, { jpeg: false }) : bytes);
  }
  const cached = [...pageFiles, ...gameFiles];
  const hash = crypto.createHash('sha256');
  for (const name of cached) hash.update(name).update('\0').update(fs.readFileSync(path.join(buildDir, name)));
  const version = hash.digest('hex').slice(0, 16);
  // The page is cached as the folder's address ("./"), the one a visit opens.
  const build = { version, files: cached.map((name) => (name === 'index.html' ? './' : name)) };
  const worker = `self.QUIVVLE_BUILD = ${JSON.stringify(build)};\n${fs.readFileSync(path.join(sourceDir, 'sw.js'), 'utf8')}`;
  writeIfChanged(path.join(buildDir, 'sw.js'), Buffer.from(worker));

  const sizes = { plain: 0, wire: 0 };
  for (const name of [...cached, 'sw.js']) {
    const file = path.join(buildDir, name);
    const bytes = fs.readFileSync(file);
    let smallest = bytes.length;
    for (const [suffix, packed] of Object.entries(keptAsIs.has(path.extname(name)) ? {} : compressed(bytes))) {
      // A copy that saves nothing would only cost the server a lookup and the disk its bytes.
      if (packed.length < bytes.length) {
        writeIfChanged(file + suffix, packed);
        smallest = Math.min(smallest, packed.length);
      } else {
        fs.rmSync(file + suffix, { force: true });
      }
    }
    sizes.plain += bytes.length;
    sizes.wire += smallest;
  }
  return { version, ...sizes };
}

module.exports = { pack };

if (require.main === module) {
  const [sourceDir, buildDir] = process.argv.slice(2);
  if (!sourceDir || !buildDir) {
    console.error('usage: node web/pack.js SOURCE_WEB_DIR BUILD_DIR');
    process.exit(2);
  }
  const { version, plain, wire } = pack(sourceDir, buildDir);
  console.log(`web page: build ${version}, ${plain} bytes, ${wire} bytes compressed`);
}
