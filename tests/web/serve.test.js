// The local web server (web/serve.js) against what a browser or a stranger may send it: bad
// paths, links out of its folder, compressed copies, validators.
//
//   node --test tests/web/serve.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { start } = require('../../web/serve.js');

const script = 'console.log("quivvle");\n'.repeat(40);

// A page folder beside a secret outside it: links inside lead out, to the secret, and in.
function makeSite() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'quivvle-serve-'));
  const site = path.join(top, 'site');
  fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
  fs.writeFileSync(path.join(top, 'secret.txt'), 'secret\n');
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html>\n');
  fs.writeFileSync(path.join(site, 'game.js'), script);
  fs.writeFileSync(path.join(site, 'game.js.br'), zlib.brotliCompressSync(script));
  fs.writeFileSync(path.join(site, 'game.js.gz'), zlib.gzipSync(script));
  fs.writeFileSync(path.join(site, 'sub', 'inner.js'), 'inner\n');
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'out.txt'));
  fs.symlinkSync(top, path.join(site, 'up'));
  fs.symlinkSync(path.join(site, 'sub', 'inner.js'), path.join(site, 'alias.js'));
  // A compressed copy that is a link out must not stand in for its file either.
  fs.writeFileSync(path.join(site, 'plain.js'), 'plain\n');
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'plain.js.gz'));
  return { top, site };
}

// The path goes out exactly as written (no client-side clean-up of dots or escapes).
function get(server, rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: server.address().port, path: rawPath, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('the server', async (t) => {
  const { top, site } = makeSite();
  const server = await start(site, 0);
  t.after(() => {
    server.close();
    fs.rmSync(top, { recursive: true, force: true });
  });

  await t.test('answers bad paths with 400 and no file outside its folder, and lives on', async () => {
    const cases = [
      ['/%00', 400],
      ['/index.html%00.png', 400],
      ['/%zz', 400],
      ['/%E0%A4%A', 400],
      ['/../secret.txt', 400],
      ['/sub/../../secret.txt', 400],
      ['/..%2fsecret.txt', 400],
      ['/%2e%2e/secret.txt', 400],
      ['/sub%2finner.js', 400],
      ['/out.txt', 404],
      ['/up/secret.txt', 404],
      ['/sub', 404],
      ['/missing.js', 404],
      ['/alias.js', 200],
      ['/./sub/inner.js', 200],
    ];
    for (const [rawPath, status] of cases) {
      const res = await get(server, rawPath);
      assert.strictEqual(res.status, status, rawPath);
      assert.ok(!res.body.toString().includes('secret'), `${rawPath} showed the secret`);
    }
    const index = await get(server, '/?seed=1');
    assert.strictEqual(index.status, 200);
    assert.strictEqual(index.body.toString(), '<!doctype html>\n');
  });

  await t.test('sends the compressed copy the browser accepts, and says so', async () => {
    const cases = [
      ['gzip, deflate, br', 'br'],
      ['gzip', 'gzip'],
      ['br;q=0, gzip', 'gzip'],
      ['*', 'br'],
      ['identity', undefined],
      [undefined, undefined],
    ];
    for (const [acceptEncoding, encoding] of cases) {
      const res = await get(server, '/game.js', acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {});
      assert.strictEqual(res.status, 200, acceptEncoding);
      assert.strictEqual(res.headers['content-encoding'], encoding, acceptEncoding);
      assert.strictEqual(res.headers.vary, 'Accept-Encoding', acceptEncoding);
      assert.strictEqual(res.headers['content-type'], 'text/javascript; charset=utf-8');
      const body = encoding === 'br' ? zlib.brotliDecompressSync(res.body)
                 : encoding === 'gzip' ? zlib.gunzipSync(res.body) : res.body;
      assert.strictEqual(body.toString(), script, acceptEncoding);
    }
    const linked = await get(server, '/plain.js', { 'Accept-Encoding': 'gzip' });
    assert.strictEqual(linked.headers['content-encoding'], undefined);
    assert.strictEqual(linked.body.toString(), 'plain\n');
  });

  await t.test('answers a known validator with 304, a changed file with its new bytes', async () => {
    const first = await get(server, '/game.js', { 'Accept-Encoding': 'br' });
    const plain = await get(server, '/game.js');
    assert.ok(first.headers.etag && plain.headers.etag);
    assert.notStrictEqual(first.headers.etag, plain.headers.etag, 'a compressed copy has its own validator');
    const again = await get(server, '/game.js', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
    assert.strictEqual(again.status, 304);
    assert.strictEqual(again.body.length, 0);
    assert.strictEqual(again.headers.etag, first.headers.etag);
    const other = await get(server, '/game.js', { 'If-None-Match': first.headers.etag });
    assert.strictEqual(other.status, 200, 'the validator of the brotli copy does not stand for the plain file');

    fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>new build</title>\n');
    const tag = (await get(server, '/')).headers.etag;
    fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>newer build</title>\n');
    fs.utimesSync(path.join(site, 'index.html'), new Date(), new Date(Date.now() + 5000));
    const changed = await get(server, '/', { 'If-None-Match': tag });
    assert.strictEqual(changed.status, 200);
    assert.match(changed.body.toString(), /newer build/);
  });
});
