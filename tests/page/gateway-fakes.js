// Fakes of the four AI services for the gateway, key and model-picker tests: each service is
// answered by request interception at its base address (read from the page's SETTINGS), and
// every request it receives is recorded with its method, address, headers and body.

const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-headers': '*',
  'access-control-allow-methods': 'GET, POST, OPTIONS',
};

const SERVICE_SETTING = {
  gemini: 'geminiApi',
  claude: 'anthropicApi',
  gpt: 'openaiApi',
  grok: 'xaiApi',
};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The base address of each bot's service, as the page is configured.
async function serviceBases(page) {
  return page.evaluate((names) => {
    const out = {};
    for (const [bot, name] of Object.entries(names)) out[bot] = SETTINGS[name];
    return out;
  }, SERVICE_SETTING);
}

// The request for a service's list of models.
const isModelList = (req) => req.method() === 'GET' && /\/v1(beta)?\/models$/.test(new URL(req.url()).pathname);

// Answers every request to `bot`'s service with `reply(call, n)`, which returns
//   { status, json } or { status, raw } (raw body text), optionally with `delay` in ms,
//   or { abort: '<Playwright error code>' } for a failure before any answer.
// The service's list of models, which the page asks for before a turn, is answered 404 and not
// recorded, unless `lists` is set: then `reply` answers it too.
// Resolves to the array of recorded calls { method, url, headers, body, json }.
async function fakeService(page, bot, reply, { lists = false } = {}) {
  const base = (await serviceBases(page))[bot];
  const calls = [];
  await page.route(`${base}/**`, async (route) => {
    const req = route.request();
    if (req.method() === 'OPTIONS') {
      await route.fulfill({ status: 204, headers: CORS });
      return;
    }
    if (!lists && isModelList(req)) {
      await route.fulfill({ status: 404, headers: { ...CORS, 'content-type': 'application/json' }, body: '{}' });
      return;
    }
    const body = req.postData();
    let json;
    try {
      json = body == null ? undefined : JSON.parse(body);
    } catch (_) {
      json = undefined;
    }
    const call = { method: req.method(), url: req.url(), headers: await req.allHeaders(), body, json };
    calls.push(call);
    const r = (await reply(call, calls.length)) || {};
    if (r.abort) {
      await route.abort(r.abort);
      return;
    }
    if (r.delay) await sleep(r.delay);
    await route.fulfill({
      status: r.status || 200,
      headers: { ...CORS, 'content-type': 'application/json' },
      body: r.raw !== undefined ? r.raw : JSON.stringify(r.json === undefined ? {} : r.json),
    });
  });
  return calls;
}

// A fixed answer for every call.
const always = (answer) => () => answer;

// Answers in turn; the last one repeats.
const inTurn = (...answers) => (_, n) => answers[Math.min(n, answers.length) - 1];

// Successful answers of each service carrying `text`.
const ANSWER = {
  gemini: (text) => ({ json: { candidates: [{ content: { parts: [{ text }] } }] } }),
  claude: (text) => ({ json: { content: [{ type: 'text', text }] } }),
  gpt: (text) => ({ json: { choices: [{ message: { role: 'assistant', content: text } }] } }),
  grok: (text) => ({ json: { choices: [{ message: { role: 'assistant', content: text } }] } }),
};

// Runs a turn in the page as the chat does (the gateway's ask, a switched model kept); resolves
// to { text } or { error, status } (status absent when none).
async function callAsk(page, bot, key, model, history, options) {
  return page.evaluate(async ([b, k, m, h, o]) => {
    try {
      return { text: await askBot(b, k, m, h, o) };
    } catch (e) {
      const out = { error: String(e && e.message) };
      if (e && e.status !== undefined) out.status = e.status;
      return out;
    }
  }, [bot, key, model, history, options]);
}

// Closes the setup dialog that the first start of a fresh profile offers, so the chat screen
// behind it takes clicks.
async function dismissSetup(page) {
  await page.evaluate(() => {
    const d = document.getElementById('setup');
    if (d && d.open) d.close();
  });
}

module.exports = { fakeService, serviceBases, always, inTurn, ANSWER, callAsk, dismissSetup, sleep };
