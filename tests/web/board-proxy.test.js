// The local server with a board behind it (web/serve.js --board): the board's API reaches the
// board exactly as the game sends it, and nothing else does: no other path, method, query or
// header, no body over the board's limit, no address taken from the request.
//
//   node --test tests/web/board-proxy.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { start } = require('../../web/serve.js');
const { kBodyLimit } = require('../../web/board-proxy.js');

// A stand-in board on 127.0.0.1 that keeps every request it gets and answers from `answers`
// (by path) or with the request echoed.
function fakeBoard(answers = {}) {
  const seen = [];
  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const got = { method: req.method, url: req.url, headers: req.headers, body: Buffer.concat(chunks).toString() };
      seen.push(got);
      const [status, body] = answers[req.url] || [200, JSON.stringify({ echo: got.url, body: got.body })];
      res.writeHead(status, { 'Content-Type': 'application/json', 'Set-Cookie': 'board=1' }).end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, seen })));
}

function request(server, method, rawPath, { body, headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: server.address().port, method, path: rawPath, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, text: Buffer.concat(chunks).toString() }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

// A request line written as is, for the forms a client library would not send.
function rawRequest(server, text) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.address().port, '127.0.0.1', () => socket.end(text));
    const chunks = [];
    socket.on('data', (c) => chunks.push(c));
    socket.on('end', () => resolve(Buffer.concat(chunks).toString()));
    socket.on('error', reject);
  });
}

function makeSite() {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'quivvle-proxy-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html>\n');
  return site;
}

test('the board behind the page', async (t) => {
  const site = makeSite();
  const board = await fakeBoard({ '/api/runs/9': [200, JSON.stringify({ script: 'x'.repeat(3 * 1024 * 1024) })] });
  const server = await start(site, 0, { board: `http://127.0.0.1:${board.server.address().port}` });
  t.after(() => {
    server.close();
    board.server.close();
    fs.rmSync(site, { recursive: true, force: true });
  });

  await t.test("hands the game's requests to the board as they were sent, and its answers back", async () => {
    const submission = JSON.stringify({ build: 'b', seed: 1, script: '32 up 640 195\n', distance: 5365 });
    const cases = [
      ['GET', '/api/health', undefined, '/api/health'],
      ['GET', '/api/top?n=10', undefined, '/api/top?n=10'],
      ['GET', '/api/top?n=10&day=today', undefined, '/api/top?n=10&day=today'],
      ['GET', '/api/top?day=2027-01-03', undefined, '/api/top?day=2027-01-03'],
      ['GET', '/api/players/0123abcd', undefined, '/api/players/0123abcd'],
      ['GET', '/api/runs/42', undefined, '/api/runs/42'],
      ['GET', '/api/jobs/7', undefined, '/api/jobs/7'],
      ['POST', '/api/runs', submission, '/api/runs'],
    ];
    for (const [method, rawPath, body, reached] of cases) {
      board.seen.length = 0;
      const res = await request(server, method, rawPath, {
        body, headers: { Cookie: 'secret=1', Authorization: 'Basic eDp5', 'X-Forwarded-Host': 'evil.example' },
      });
      assert.strictEqual(res.status, 200, rawPath);
      assert.deepStrictEqual(JSON.parse(res.text), { echo: reached, body: body || '' }, rawPath);
      assert.strictEqual(res.headers['set-cookie'], undefined, `${rawPath}: the board's cookie came through`);
      assert.strictEqual(res.headers['cache-control'], 'no-store', rawPath);
      assert.strictEqual(board.seen.length, 1, rawPath);
      const got = board.seen[0];
      assert.strictEqual(got.method, method, rawPath);
      for (const header of ['cookie', 'authorization', 'x-forwarded-host'])
        assert.strictEqual(got.headers[header], undefined, `${rawPath}: ${header} reached the board`);
    }
  });

  await t.test('refuses every other request without the board seeing it', async () => {
    const cases = [
      ['GET', '/api/admin', 404],
      ['GET', '/api/runs', 405],
      ['DELETE', '/api/runs/1', 405],
      ['PUT', '/api/runs', 405],
      ['POST', '/api/top', 405],
      ['GET', '/api/runs/1/../../admin', 404],
      ['GET', '/api/runs/%31', 404],
      ['GET', '/api/players/..%2f..%2fadmin', 404],
      ['GET', '/api/players/a/b', 404],
      ['GET', '/api/health/', 404],
      ['GET', '/api/top?n=10&to=http://169.254.169.254/', 400],
      ['GET', '/api/top?n=1e9', 400],
      ['GET', '/api/top?n=10&n=11', 400],
      ['GET', '/api/top?day=../x', 400],
    ];
    board.seen.length = 0;
    for (const [method, rawPath, status] of cases) {
      const res = await request(server, method, rawPath);
      assert.strictEqual(res.status, status, `${method} ${rawPath}`);
      assert.ok(JSON.parse(res.text).error, rawPath);
    }
    // Another host's address in the request line (a proxy's form) is no board request.
    const absolute = await rawRequest(server, 'GET http://169.254.169.254/api/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n');
    assert.match(absolute, /^HTTP\/1.1 400/);
    // A tunnel is never opened: the connection is closed (or refused) with nothing through it.
    const connect = await rawRequest(server, 'CONNECT 169.254.169.254:80 HTTP/1.1\r\nHost: x\r\n\r\n');
    assert.doesNotMatch(connect, /^HTTP\/1.1 2/);
    assert.deepStrictEqual(board.seen, [], 'a refused request reached the board');
  });

  await t.test('refuses a body over the limit, declared or sent, and serves on', async () => {
    board.seen.length = 0;
    const over = 'x'.repeat(kBodyLimit + 1);
    const declared = await request(server, 'POST', '/api/runs', { body: over });
    assert.strictEqual(declared.status, 413);
    // Sent in chunks with no length given, it is cut off once it passes the limit.
    const chunked = await new Promise((resolve, reject) => {
      const req = http.request({ host: '127.0.0.1', port: server.address().port, method: 'POST', path: '/api/runs',
        headers: { 'Transfer-Encoding': 'chunked' } }, (res) => {
        res.resume();
        res.on('end', () => resolve(res.statusCode));
      });
      req.on('error', reject);
      for (let i = 0; i < 9; ++i) req.write('y'.repeat(64 * 1024));
      req.end();
    });
    assert.strictEqual(chunked, 413);
    assert.deepStrictEqual(board.seen, []);
    const within = await request(server, 'POST', '/api/runs', { body: 'x'.repeat(kBodyLimit) });
    assert.strictEqual(within.status, 200);
    assert.strictEqual(board.seen.length, 1);
  });

  await t.test("bounds the board's answer and still serves the page", async () => {
    const huge = await request(server, 'GET', '/api/runs/9');
    assert.strictEqual(huge.status, 502);
    const page = await request(server, 'GET', '/');
    assert.strictEqual(page.status, 200);
    assert.strictEqual(page.text, '<!doctype html>\n');
  });
});

test('a board that cannot be reached is a 502 for the game to try again later', async (t) => {
  const site = makeSite();
  // A port nothing listens on: taken, then given back.
  const probe = await fakeBoard();
  const port = probe.server.address().port;
  await new Promise((resolve) => probe.server.close(resolve));
  const server = await start(site, 0, { board: `http://127.0.0.1:${port}` });
  t.after(() => {
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  });
  const res = await request(server, 'GET', '/api/health');
  assert.strictEqual(res.status, 502);
  assert.strictEqual(JSON.parse(res.text).error, 'the board cannot be reached');
});

test('without a board the page has none: /api/ is only a missing file', async (t) => {
  const site = makeSite();
  const server = await start(site, 0);
  t.after(() => {
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  });
  assert.strictEqual((await request(server, 'GET', '/api/health')).status, 404);
  assert.strictEqual((await request(server, 'POST', '/api/runs', { body: '{}' })).status, 405);
});

test('a board address of another form is refused at the start', async () => {
  const site = makeSite();
  try {
    for (const address of ['https://127.0.0.1:8765', 'http://127.0.0.1:8765/other', 'http://u:p@127.0.0.1:1',
      'http://127.0.0.1:8765/?x=1', 'file:///etc/passwd', 'not a url'])
      await assert.rejects(async () => start(site, 0, { board: address }), /must be http/, address);
  } finally {
    fs.rmSync(site, { recursive: true, force: true });
  }
});
