// The online board behind the page's own origin: the local server hands the board's API on to
// one board fixed when it starts, so the game in the browser reaches the board at the address it
// was loaded from (no other origin, no CORS).
//
// Only the requests the game makes go through, each rebuilt from what was checked: a method and
// a path of the board's API, the query fields the board reads, a JSON body within the board's
// own limit. Nothing else reaches the board (no other path, method or header, and no address
// taken from the request), so the page's server is no way in to anything else; the board's
// answer comes back within a limit too.
'use strict';
const http = require('http');

const kBodyLimit = 512 * 1024;       // the board's own limit for a submission
const kAnswerLimit = 2 * 1024 * 1024; // a stored run: a 256 KiB script, escaped in JSON
const kTimeoutMs = 100 * 1000;       // a submission waits for its replay (the game gives up at 90 s)

// What the game asks the board: [method, path pattern, query fields and their forms].
const routes = [
  ['GET', /^\/api\/health$/, {}],
  ['GET', /^\/api\/top$/, { n: /^[0-9]{1,3}$/, day: /^(today|[0-9]{4}-[0-9]{2}-[0-9]{2})$/ }],
  ['GET', /^\/api\/players\/[A-Za-z0-9_-]{1,64}$/, {}],
  ['GET', /^\/api\/runs\/[0-9]{1,18}$/, {}],
  ['GET', /^\/api\/jobs\/[0-9]{1,18}$/, {}],
  ['POST', /^\/api\/runs$/, {}],
];

class Refused extends Error {
  constructor(status, reason) {
    super(reason);
    this.status = status;
  }
}

// The board's address as a start-up option: http://HOST[:PORT] and nothing after it.
function boardAddress(text) {
  let url;
  try {
    url = new URL(text);
  } catch (e) {
    return null;
  }
  if (url.protocol !== 'http:' || url.username || url.password || url.search || url.hash ||
      (url.pathname !== '/' && url.pathname !== '')) return null;
  return { hostname: url.hostname.replace(/^\[|\]$/g, ''), port: Number(url.port || 80), origin: url.origin };
}

// The request's target on the board (path and checked query), or a refusal.
function targetOf(method, rawUrl) {
  const at = rawUrl.indexOf('?');
  const pathname = at < 0 ? rawUrl : rawUrl.slice(0, at);
  const route = routes.find(([m, pattern]) => pattern.test(pathname) && m === method);
  if (!route) {
    if (routes.some(([, pattern]) => pattern.test(pathname))) throw new Refused(405, 'not allowed here');
    throw new Refused(404, 'no such board request');
  }
  const fields = route[2];
  const query = new URLSearchParams(at < 0 ? '' : rawUrl.slice(at + 1));
  const kept = new URLSearchParams();
  for (const [name, value] of query) {
    if (!fields[name] || !fields[name].test(value) || kept.has(name)) throw new Refused(400, `bad query field ${name}`);
    kept.set(name, value);
  }
  const search = kept.toString();
  return search ? `${pathname}?${search}` : pathname;
}

// The request's body, read to its end, or a refusal once it passes the limit.
function bodyOf(req) {
  return new Promise((resolve, reject) => {
    const declared = Number(req.headers['content-length']);
    if (declared > kBodyLimit) {
      reject(new Refused(413, 'the body is over its limit'));
      return;
    }
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > kBodyLimit) {
        req.removeAllListeners('data');
        req.resume();
        reject(new Refused(413, 'the body is over its limit'));
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

function answer(res, status, value) {
  const body = Buffer.from(JSON.stringify(value));
  res.writeHead(status, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store', 'Content-Length': body.length });
  res.end(body);
}

// The board's answer, passed on with its status and JSON body only.
function forward(board, method, target, body) {
  return new Promise((resolve, reject) => {
    const headers = { Accept: 'application/json' };
    if (method === 'POST') Object.assign(headers, { 'Content-Type': 'application/json', 'Content-Length': body.length });
    const out = http.request({ hostname: board.hostname, port: board.port, method, path: target, headers, timeout: kTimeoutMs },
      (answerStream) => {
        const chunks = [];
        let size = 0;
        answerStream.on('data', (chunk) => {
          size += chunk.length;
          if (size > kAnswerLimit) {
            answerStream.destroy();
            reject(new Refused(502, 'the board answered too much'));
            return;
          }
          chunks.push(chunk);
        });
        answerStream.on('end', () => resolve({ status: answerStream.statusCode, body: Buffer.concat(chunks) }));
        answerStream.on('error', () => reject(new Refused(502, 'the board cannot be reached')));
      });
    out.on('timeout', () => out.destroy(new Error('timed out')));
    out.on('error', () => reject(new Refused(502, 'the board cannot be reached')));
    out.end(method === 'POST' ? body : undefined);
  });
}

/// A handler for the requests under /api/ that hands them on to the board at `address`
/// (http://HOST:PORT). Throws at once for another form of address.
function boardProxy(address) {
  const board = boardAddress(address);
  if (!board) throw new Error(`the board's address must be http://HOST:PORT, not ${JSON.stringify(address)}`);
  const handler = async (req, res) => {
    try {
      const target = targetOf(req.method, req.url);
      const body = req.method === 'POST' ? await bodyOf(req) : Buffer.alloc(0);
      const reply = await forward(board, req.method, target, body);
      res.writeHead(reply.status, {
        'Content-Type': 'application/json',
        'Cache-Control': 'no-store',
        'Content-Length': reply.body.length,
      });
      res.end(reply.body);
    } catch (error) {
      if (!(error instanceof Refused)) throw error;
      // The refused body is not read on: the connection goes with the answer.
      if (error.status === 413) res.setHeader('Connection', 'close');
      answer(res, error.status, { error: error.message });
    }
  };
  handler.origin = board.origin;
  return handler;
}

module.exports = { boardProxy, kBodyLimit };
