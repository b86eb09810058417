// Serves a built page folder on 127.0.0.1 only (the browser build and its test). Usable as a
// module (start(folder, port, {board}) resolves to the server) or as a command:
//
//   node web/serve.js DIR [PORT] [--board http://HOST:PORT]
//
// With a board, the board's API (/api/...) is handed on to it (web/board-proxy.js), so the page's
// own origin is the board's address for the game in the browser.
//
// Files the build compressed beforehand (FILE.br, FILE.gz beside FILE) go out compressed to a
// browser that accepts it. Every answer carries a strong validator (a hash of its bytes) and
// asks to be checked again before reuse, so a repeat visit costs a 304 per file, not the file.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const { boardProxy } = require('./board-proxy.js');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// Best first: brotli packs the build tighter than gzip.
const encodings = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

class BadPath extends Error {}

// The request's path as names below the folder. Refused (BadPath): a path that is not absolute,
// broken percent-encoding, a NUL, an encoded slash, or a ".." part (nothing here needs one, and
// it can only mean a way out of the folder).
function partsOf(url) {
  const pathname = url.split(/[?#]/, 1)[0];
  if (!pathname.startsWith('/')) throw new BadPath();
  const parts = [];
  for (const raw of pathname.split('/')) {
    let part;
    try {
      part = decodeURIComponent(raw);
    } catch (e) {
      throw new BadPath();
    }
    if (part.includes('\0') || part.includes('/') || part === '..') throw new BadPath();
    if (part !== '' && part !== '.') parts.push(part);
  }
  if (pathname.endsWith('/')) parts.push('index.html');
  return parts;
}

// The encodings the request's Accept-Encoding allows (a q of 0 refuses one; * stands for the rest).
function accepted(header) {
  const q = new Map();
  for (const item of String(header || '').split(',')) {
    const [token, ...params] = item.trim().toLowerCase().split(';');
    if (!token) continue;
    const weight = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    q.set(token, weight ? Number(weight.slice(2)) || 0 : 1);
  }
  return (name) => (q.has(name) ? q.get(name) > 0 : (q.get('*') || 0) > 0);
}

function start(folder, port, options = {}) {
  const root = fs.realpathSync(folder);
  const board = options.board ? boardProxy(options.board) : null;
  // Validators by file, kept while the file's size and time stay.
  const tags = new Map();

  // The real path of a file inside the folder (links followed), or null: missing, not a plain
  // file, or reached through a link that leads out of the folder.
  async function fileInside(file) {
    let real;
    try {
      real = await fs.promises.realpath(file);
    } catch (e) {
      return null;
    }
    if (!real.startsWith(root + path.sep)) return null;
    const stat = await fs.promises.stat(real);
    return stat.isFile() ? { real, stat } : null;
  }

  async function tagOf({ real, stat }, bytes) {
    const known = tags.get(real);
    if (known && known.size === stat.size && known.mtimeMs === stat.mtimeMs) return known.tag;
    const tag = `"${crypto.createHash('sha256').update(bytes).digest('base64url').slice(0, 27)}"`;
    tags.set(real, { size: stat.size, mtimeMs: stat.mtimeMs, tag });
    return tag;
  }

  async function answer(req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let parts;
    try {
      parts = partsOf(req.url);
    } catch (e) {
      if (!(e instanceof BadPath)) throw e;
      res.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad path\n');
      return;
    }
    const file = path.join(root, ...parts);
    const plain = await fileInside(file);
    if (!plain) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const wants = accepted(req.headers['accept-encoding']);
    let chosen = null;
    let variants = false;
    for (const encoding of encodings) {
      const found = await fileInside(file + encoding.suffix);
      variants = variants || !!found;
      if (!chosen && found && wants(encoding.name)) chosen = { encoding, found };
    }
    const served = chosen ? chosen.found : plain;
    const bytes = await fs.promises.readFile(served.real);
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: await tagOf(served, bytes),
    };
    if (variants) headers.Vary = 'Accept-Encoding';
    if (chosen) headers['Content-Encoding'] = chosen.encoding.name;
    // If-None-Match compares weakly: a W/ prefix does not matter.
    const known = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (known.includes(headers.ETag) || known.includes('*')) {
      delete headers['Content-Type'];
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = bytes.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : bytes);
  }

  const server = http.createServer((req, res) => {
    // One request that goes wrong is that request's failure, never the server's end.
    const handler = board && req.url.startsWith('/api/') ? board : answer;
    handler(req, res).catch((error) => {
      console.error(`serve: ${req.method} ${JSON.stringify(req.url)}: ${error.message}`);
      if (res.headersSent) res.destroy();
      else res.writeHead(500, { 'Content-Type': 'text/plain' }).end('server error\n');
    });
  });
  server.on('clientError', (error, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { start };

if (require.main === module) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--board');
  const boardUrl = at >= 0 ? args.splice(at, 2)[1] : undefined;
  const [folder, portText] = args;
  const port = Number(portText || 8080);
  let checked = true;
  try {
    if (at >= 0) boardProxy(boardUrl || '');
  } catch (error) {
    console.error(`serve: ${error.message}`);
    checked = false;
  }
  if (!folder || !Number.isInteger(port) || args.length > 2 || !checked) {
    console.error('usage: node web/serve.js FOLDER [PORT] [--board http://HOST:PORT]');
    process.exit(2);
  }
  start(folder, port, { board: boardUrl }).then(
    (server) => console.log(`Open http://127.0.0.1:${server.address().port}/ in a browser (Ctrl-C stops)` +
                            (boardUrl ? `; the board's API goes to ${boardUrl}.` : '.')),
    (error) => {
      console.error(`cannot serve on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
