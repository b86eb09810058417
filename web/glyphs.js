// The characters the page's fonts must hold, for pyftsubset's --unicodes-file:
//
//   node web/glyphs.js OUT_FILE DIR...
//
// Latin (any name a player types on the online board), general punctuation and currency signs
// always, and beyond them every character written anywhere in the given folders (the content's
// scenes and the game's sources): the few arrows, signs and shapes the game draws, and none of
// the thousands it never does. The file is rewritten only when the set changes, so the fonts are
// cut again only then.
'use strict';
const fs = require('fs');
const path = require('path');

const kAlways = ['U+0020-007E', 'U+00A0-017F', 'U+2000-206F', 'U+20A0-20CF', 'U+FFFD'];
const kAlwaysBelow = 0x180;
const kText = new Set(['.json', '.cpp', '.h', '.js', '.html']);

function charactersUnder(dir, found) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const where = path.join(dir, entry.name);
    if (entry.isDirectory()) charactersUnder(where, found);
    else if (entry.isFile() && kText.has(path.extname(entry.name)))
      for (const ch of fs.readFileSync(where, 'utf8')) {
        const code = ch.codePointAt(0);
        if (code >= kAlwaysBelow && code !== 0xfeff) found.add(code);
      }
  }
  return found;
}

/// The lines of the unicodes file for the given folders.
function glyphList(dirs) {
  const found = new Set();
  for (const dir of dirs) charactersUnder(dir, found);
  const hex = (code) => `U+${code.toString(16).toUpperCase().padStart(4, '0')}`;
  return [...kAlways, ...[...found].sort((a, b) => a - b).map(hex)];
}

module.exports = { glyphList };

if (require.main === module) {
  const [out, ...dirs] = process.argv.slice(2);
  if (!out || !dirs.length) {
    console.error('usage: node web/glyphs.js OUT_FILE DIR...');
    process.exit(2);
  }
  const text = `${glyphList(dirs).join('\n')}\n`;
  let old = null;
  try {
    old = fs.readFileSync(out, 'utf8');
  } catch (e) {
    // none yet
  }
  if (old !== text) fs.writeFileSync(out, text);
}
