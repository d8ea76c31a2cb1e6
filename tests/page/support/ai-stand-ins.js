// Stand-ins for the four AI services on loopback, for the tests that need a real stream (a
// Playwright route answers at once, in one piece). The page tests' host is built with each
// service's address pointing here (scripts/test.sh: VEZIZOV_AI_<SERVICE>_ORIGIN). One server per
// service port; they share one script book keyed by the API key a request carries, so tests in
// parallel workers never see each other's answers.
//
// Control (on any of the ports, from the test process):
//   POST /__script  { key, replies: [reply, ...] }  answers in turn, the last one repeats
//   GET  /__calls?key=<key>                          the requests recorded for that key
//   POST /__release { key, name }                    lets a reply held at { hold: name } go on
//   POST /__models  { key, list: { status, body, wait } }  the answer to the key's requests for
//                                                    the service's list of models (else 404)
//   GET  /__lists?key=<key>                          the list requests recorded for that key
// A reply is { status, headers, parts: [...] }: each part is text (written as UTF-8), { b64 }
// (exact bytes, to cut a character in two), { wait: ms } or { hold: name }.

const http = require('http');

const AI_PORTS = { gemini: 47821, claude: 47822, gpt: 47823, grok: 47824 };
const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-headers': '*',
  'access-control-allow-methods': 'GET, POST, OPTIONS',
  'access-control-expose-headers': 'retry-after',
};
// A held reply goes on by itself after this long, so no test waits forever.
const HOLD_MAX_MS = 30_000;

const book = new Map(); // key → { replies, calls, holds: Map(name → release), released: Set, list, lists }

function entryOf(key) {
  if (!book.has(key)) {
    book.set(key, { replies: [], calls: [], holds: new Map(), released: new Set(), list: null, lists: [] });
  }
  return book.get(key);
}

const isModelList = (req, url) => req.method === 'GET' && /\/v1(beta)?\/models$/.test(url.pathname);

function keyOf(req) {
  const auth = req.headers.authorization || '';
  return req.headers['x-goog-api-key'] || req.headers['x-api-key'] ||
    (auth.startsWith('Bearer ') ? auth.slice(7) : '');
}

function readBody(req) {
  return new Promise((resolve) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
  });
}

function sendJson(res, status, value) {
  res.writeHead(status, { ...CORS, 'content-type': 'application/json' });
  res.end(JSON.stringify(value));
}

function holdUntilReleased(entry, name) {
  if (entry.released.has(name)) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, HOLD_MAX_MS);
    entry.holds.set(name, () => { clearTimeout(timer); resolve(); });
  });
}

async function control(req, res, url) {
  if (url.pathname === '/__calls' || url.pathname === '/__lists') {
    const entry = entryOf(url.searchParams.get('key'));
    sendJson(res, 200, url.pathname === '/__calls' ? entry.calls : entry.lists);
    return;
  }
  const msg = JSON.parse(await readBody(req));
  const entry = entryOf(msg.key);
  if (url.pathname === '/__script') {
    entry.replies = msg.replies;
    entry.calls = [];
    entry.released.clear();
  } else if (url.pathname === '/__models') {
    entry.list = msg.list;
    entry.lists = [];
  } else if (url.pathname === '/__release') {
    entry.released.add(msg.name);
    const release = entry.holds.get(msg.name);
    if (release) release();
  }
  sendJson(res, 200, {});
}

// The service's list of models as scripted for the key, else 404 as for an unknown path.
async function answerList(service, req, res, url) {
  const entry = entryOf(keyOf(req));
  entry.lists.push({ service, path: url.pathname + url.search, headers: req.headers });
  const list = entry.list || { status: 404, body: { error: { message: 'not found' } } };
  if (list.wait) await new Promise((r) => setTimeout(r, list.wait));
  sendJson(res, list.status || 200, list.body);
}

async function answer(service, req, res, url) {
  const body = await readBody(req);
  const entry = entryOf(keyOf(req));
  const call = { service, method: req.method, path: url.pathname + url.search, headers: req.headers, body, closed: false };
  entry.calls.push(call);
  res.on('close', () => { if (!res.writableFinished) call.closed = true; });
  const reply = entry.replies[Math.min(entry.calls.length, entry.replies.length) - 1];
  if (!reply) {
    sendJson(res, 500, { error: { message: 'no reply scripted for this key' } });
    return;
  }
  res.writeHead(reply.status || 200, { ...CORS, 'content-type': 'text/event-stream', ...(reply.headers || {}) });
  for (const part of reply.parts || []) {
    if (call.closed) return;
    if (typeof part === 'string') res.write(part);
    else if (part.b64 !== undefined) res.write(Buffer.from(part.b64, 'base64'));
    else if (part.wait) await new Promise((r) => setTimeout(r, part.wait));
    else if (part.hold) await holdUntilReleased(entry, part.hold);
  }
  res.end();
}

function serve(service, port) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (req.method === 'OPTIONS') {
      res.writeHead(204, CORS);
      res.end();
    } else if (url.pathname.startsWith('/__')) {
      control(req, res, url).catch((e) => sendJson(res, 400, { error: String(e) }));
    } else if (isModelList(req, url)) {
      answerList(service, req, res, url).catch(() => res.destroy());
    } else {
      answer(service, req, res, url).catch(() => res.destroy());
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

async function startStandIns() {
  return Promise.all(Object.entries(AI_PORTS).map(([service, port]) => serve(service, port)));
}

module.exports = { AI_PORTS, startStandIns };
