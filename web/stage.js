// The game's content as the page packs it: the same files, each picture in the fewest bytes that
// still look the same on a phone: repacked without a pixel changed (web/png.js), told in 256
// colours (web/palette.js) or, when opaque, a JPEG (web/jpeg.js), each kept only above its
// quality floor. A PNG's image data is then stored undeflated: the package goes out brotli
// compressed, which packs the raw rows of the 41 flags (alike in their shading) a fifth tighter
// than it can pack their deflated bytes. A JPEG keeps the picture's .png name: SDL_image tells a picture's kind by its
// first bytes, and the scenes name their pictures by file. Only files newer than their staged
// copy (or staged before this code last changed) are done again; staged files whose source is
// gone are removed.
//
//   node web/stage.js CONTENT_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { repack, stored } = require('./png.js');
const { quantise } = require('./palette.js');
const { asJpeg } = require('./jpeg.js');

// Quality floors (PSNR, dB), chosen by eye on the game's pictures: the skies, hills and flags
// come out at 40-48 dB and cannot be told apart at three times their size; the share card's
// lettering sits lowest, at 37 dB, with no ringing to be seen at its own size.
const kPaletteFloor = 38;
const kJpegFloor = 36;
const kJpegQuality = 88;
// Pictures the game hands on as the PNG files they are (the share sheet's card): PNGs still.
const kHandedOn = /^resources\/share\//;

/// The smallest of the picture's lighter forms above their floors, or the picture itself.
/// `jpeg: false` keeps it a PNG (an icon the manifest names as one, a card shared as a file). Repacking without loss is
/// tried only when neither lossy form is possible: it is the slowest step, and a third the
/// saving at best.
function lighterPicture(png, { jpeg = true } = {}) {
  const forms = [png];
  const palette = quantise(png, { minPsnr: kPaletteFloor });
  if (palette) forms.push(palette.png);
  const photo = jpeg ? asJpeg(png, { quality: kJpegQuality }) : null;
  if (photo && photo.psnr >= kJpegFloor) forms.push(photo.jpeg);
  if (forms.length === 1) forms.push(repack(png));
  return forms.reduce((best, form) => (form.length < best.length ? form : best));
}

function filesUnder(dir, rel = '') {
  const out = [];
  for (const entry of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const name = path.join(rel, entry.name);
    if (entry.isDirectory()) out.push(...filesUnder(dir, name));
    else if (entry.isFile()) out.push(name);
  }
  return out;
}

// When the staging itself last changed: a staged file older than that was made another way.
const kStagedBy = Math.max(...['stage.js', 'png.js', 'palette.js', 'jpeg.js'].map((f) => fs.statSync(path.join(__dirname, f)).mtimeMs));

function stage(contentDir, outDir) {
  const sources = filesUnder(contentDir);
  const wanted = new Set(sources);
  let before = 0, after = 0;
  for (const name of sources) {
    const from = path.join(contentDir, name), to = path.join(outDir, name);
    const source = fs.statSync(from);
    before += source.size;
    const staged = fs.existsSync(to) ? fs.statSync(to) : null;
    if (!staged || staged.mtimeMs < Math.max(source.mtimeMs, kStagedBy)) {
      const bytes = fs.readFileSync(from);
      fs.mkdirSync(path.dirname(to), { recursive: true });
      const picture = path.extname(name) === '.png';
      fs.writeFileSync(`${to}.part`, picture ? stored(lighterPicture(bytes, { jpeg: !kHandedOn.test(name) })) : bytes);
      fs.renameSync(`${to}.part`, to);
    }
    after += fs.statSync(to).size;
  }
  if (fs.existsSync(outDir))
    for (const name of filesUnder(outDir)) if (!wanted.has(name)) fs.rmSync(path.join(outDir, name));
  return { before, after };
}

module.exports = { stage, lighterPicture };

if (require.main === module) {
  const [contentDir, outDir] = process.argv.slice(2);
  if (!contentDir || !outDir) {
    console.error('usage: node web/stage.js CONTENT_DIR OUT_DIR');
    process.exit(2);
  }
  const { before, after } = stage(contentDir, outDir);
  console.log(`web content: ${before} bytes as committed, ${after} bytes staged (pictures stored for the package's compression)`);
}
