// The game's content as the page packs it: the same files, pictures repacked without a pixel
// changed (web/png.js). Only files newer than their staged copy are done again; staged files
// whose source is gone are removed.
//
//   node web/stage.js CONTENT_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { repack } = require('./png.js');

function filesUnder(dir, rel = '') {
  const out = [];
  for (const entry of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const name = path.join(rel, entry.name);
    if (entry.isDirectory()) out.push(...filesUnder(dir, name));
    else if (entry.isFile()) out.push(name);
  }
  return out;
}

function stage(contentDir, outDir) {
  const sources = filesUnder(contentDir);
  const wanted = new Set(sources);
  let before = 0, after = 0;
  for (const name of sources) {
    const from = path.join(contentDir, name), to = path.join(outDir, name);
    const source = fs.statSync(from);
    before += source.size;
    const staged = fs.existsSync(to) ? fs.statSync(to) : null;
    if (!staged || staged.mtimeMs < source.mtimeMs) {
      const bytes = fs.readFileSync(from);
      fs.mkdirSync(path.dirname(to), { recursive: true });
      fs.writeFileSync(`${to}.part`, path.extname(name) === '.png' ? repack(bytes) : bytes);
      fs.renameSync(`${to}.part`, to);
    }
    after += fs.statSync(to).size;
  }
  if (fs.existsSync(outDir))
    for (const name of filesUnder(outDir)) if (!wanted.has(name)) fs.rmSync(path.join(outDir, name));
  return { before, after };
}

module.exports = { stage };

if (require.main === module) {
  const [contentDir, outDir] = process.argv.slice(2);
  if (!contentDir || !outDir) {
    console.error('usage: node web/stage.js CONTENT_DIR OUT_DIR');
    process.exit(2);
  }
  const { before, after } = stage(contentDir, outDir);
  console.log(`web content: ${before} bytes as committed, ${after} bytes as packed`);
}
