// API keys at rest: sealed with AES-GCM under a non-extractable key kept in IndexedDB, opened
// only for a request to the key's own service, plain keys of older versions migrated on use.
const { test, expect, APP } = require('./harness');
const { fakeService, always, ANSWER, callAsk } = require('./gateway-fakes');

const PLAIN = {
  gemini: 'AIzaSyPlainGeminiKey0000000000000000',
  claude: 'sk-ant-api03-PlainClaudeKey-000000',
  gpt: 'sk-proj-PlainOpenAIKey-0000000000',
  grok: 'xai-PlainGrokKey-000000000000000',
};
const BOTS = Object.keys(PLAIN);
const ASK = [{ r: 'user', text: 'q', t: 1 }];

// Everything the origin keeps: local storage, and every record of every IndexedDB store (a
// CryptoKey is described by its properties, and whether it can be exported).
async function dumpStorage(page) {
  return page.evaluate(async () => {
    const ls = {};
    for (let i = 0; i < localStorage.length; i++) {
      const k = localStorage.key(i);
      ls[k] = localStorage.getItem(k);
    }
    const idb = [];
    for (const info of await indexedDB.databases()) {
      const db = await new Promise((res, rej) => {
        const r = indexedDB.open(info.name);
        r.onsuccess = () => res(r.result);
        r.onerror = () => rej(r.error);
      });
      for (const name of db.objectStoreNames) {
        const values = await new Promise((res, rej) => {
          const r = db.transaction(name).objectStore(name).getAll();
          r.onsuccess = () => res(r.result);
          r.onerror = () => rej(r.error);
        });
        for (const v of values) {
          if (v instanceof CryptoKey) {
            let exported = null;
            try {
              exported = Array.from(new Uint8Array(await crypto.subtle.exportKey('raw', v)));
            } catch (_) {
              exported = 'refused';
            }
            idb.push({ db: info.name, store: name, key: { type: v.type, extractable: v.extractable, algorithm: v.algorithm.name, usages: v.usages, exported } });
          } else {
            idb.push({ db: info.name, store: name, value: JSON.stringify(v) });
          }
        }
      }
      db.close();
    }
    return { ls, idb };
  });
}

async function saveAll(page, keys) {
  await page.evaluate(async (ks) => {
    for (const [bot, key] of Object.entries(ks)) await saveKey(bot, key);
  }, keys);
}

test('saved keys are sealed in local storage and the vault key cannot be exported', async ({ page }) => {
  await saveAll(page, PLAIN);
  const { ls, idb } = await dumpStorage(page);
  const everything = JSON.stringify({ ls, idb });
  for (const key of Object.values(PLAIN)) {
    expect(everything).not.toContain(key);
    expect(everything).not.toContain(key.slice(8, 24));
  }
  for (const bot of BOTS) expect(JSON.parse(ls['k_' + bot])).toMatch(/^aesgcm1:[A-Za-z0-9+/]{16}:[A-Za-z0-9+/=]+$/);
  expect(idb).toEqual([{
    db: 'vezizov-vault',
    store: 'keys',
    key: { type: 'secret', extractable: false, algorithm: 'AES-GCM', usages: ['encrypt', 'decrypt'], exported: 'refused' },
  }]);
});

test('presence reads synchronously, a key round-trips and survives a reload', async ({ page }) => {
  expect(await page.evaluate(() => KEYS.map(hasKey))).toEqual([false, false, false, false]);
  await saveAll(page, { claude: '  ' + PLAIN.claude + '\n', gpt: PLAIN.gpt });
  expect(await page.evaluate(() => KEYS.map(hasKey))).toEqual([false, true, true, false]);
  await page.goto(APP);
  expect(await page.evaluate(() => KEYS.map(hasKey))).toEqual([false, true, true, false]);
  expect(await page.evaluate(() => Promise.all(KEYS.map(loadKey)))).toEqual(['', PLAIN.claude, PLAIN.gpt, '']);
  await page.evaluate(() => saveKey('gpt', '   '));
  expect(await page.evaluate(() => [hasKey('gpt'), localStorage.getItem('k_gpt')])).toEqual([false, '""']);
});

test('each key reaches only its own service, in its own place', async ({ page }) => {
  await saveAll(page, PLAIN);
  const calls = {};
  for (const bot of BOTS) calls[bot] = await fakeService(page, bot, (call) => (call.method === 'GET' ? { json: { data: [], models: [] } } : ANSWER[bot]('ok')), { lists: true });
  const console = [];
  page.on('console', (m) => console.push(m.text()));
  for (const bot of BOTS) {
    const r = await page.evaluate(async (b) => {
      const stored = store.get('k_' + b, '');
      const { text } = await ask(b, stored, 'm', [{ r: 'user', text: 'q', t: 1 }], {});
      const listed = await listModels(b, stored);
      return [text, listed];
    }, bot);
    expect(r, bot).toEqual(['ok', []]);
  }
  const place = {
    gemini: (c) => c.headers['x-goog-api-key'],
    claude: (c) => c.headers['x-api-key'],
    gpt: (c) => c.headers.authorization.replace(/^Bearer /, ''),
    grok: (c) => c.headers.authorization.replace(/^Bearer /, ''),
  };
  for (const bot of BOTS) {
    expect(calls[bot]).toHaveLength(2);
    for (const c of calls[bot]) {
      expect(place[bot](c)).toBe(PLAIN[bot]);
      const seen = JSON.stringify(c);
      for (const other of BOTS.filter((b) => b !== bot)) expect(seen, `${other} key sent to ${bot}`).not.toContain(PLAIN[other]);
    }
  }
  for (const line of console) for (const key of Object.values(PLAIN)) expect(line).not.toContain(key);
  const dom = await page.content();
  for (const key of Object.values(PLAIN)) expect(dom).not.toContain(key);
});

test('a plain key stored by an older version keeps working and is sealed on first use', async ({ page }) => {
  const calls = await fakeService(page, 'claude', always(ANSWER.claude('ok')));
  await page.evaluate((k) => localStorage.setItem('k_claude', JSON.stringify(k)), PLAIN.claude);
  expect(await page.evaluate(() => hasKey('claude'))).toBe(true);
  const r = await page.evaluate(async () => (await ask('claude', store.get('k_claude', ''), 'c', [{ r: 'user', text: 'q', t: 1 }], {})).text);
  expect(r).toBe('ok');
  expect(calls[0].headers['x-api-key']).toBe(PLAIN.claude);
  const stored = await page.evaluate(() => store.get('k_claude', ''));
  expect(stored).toMatch(/^aesgcm1:/);
  expect(await page.evaluate(() => loadKey('claude'))).toBe(PLAIN.claude);
});

test('plain keys of an older version are sealed at start; sealed and empty ones are left alone', async ({ page }) => {
  await page.evaluate(async (ks) => {
    localStorage.setItem('k_gemini', JSON.stringify(ks.gemini));
    localStorage.setItem('k_claude', JSON.stringify(ks.claude));
    localStorage.setItem('k_gpt', JSON.stringify(''));
    await saveKey('grok', ks.grok);
  }, PLAIN);
  const grokBefore = await page.evaluate(() => localStorage.getItem('k_grok'));
  await page.goto(APP);
  await expect.poll(async () => (await dumpStorage(page)).ls.k_claude).toMatch(/^"aesgcm1:/);
  const { ls } = await dumpStorage(page);
  expect(JSON.parse(ls.k_gemini)).toMatch(/^aesgcm1:/);
  expect(ls.k_gpt).toBe('""');
  expect(ls.k_grok).toBe(grokBefore);
  expect(JSON.stringify(ls)).not.toContain(PLAIN.claude);
  expect(JSON.stringify(ls)).not.toContain(PLAIN.gemini);
  expect(await page.evaluate(() => Promise.all(KEYS.map(loadKey)))).toEqual([PLAIN.gemini, PLAIN.claude, '', PLAIN.grok]);
});

test('a sealed key opens only for its own bot, and a lost vault is reported, not sent', async ({ page }) => {
  const calls = {};
  for (const bot of BOTS) calls[bot] = await fakeService(page, bot, always(ANSWER[bot]('ok')));
  await saveAll(page, { claude: PLAIN.claude });
  const sealed = await page.evaluate(() => store.get('k_claude', ''));
  const unreadable = 'לא ניתן לפענח את המפתח השמור. הדבק אותו מחדש בהגדרות.';
  expect(await callAsk(page, 'gpt', sealed, 'g', ASK, {})).toEqual({ error: unreadable });
  expect(await callAsk(page, 'claude', sealed.slice(0, -4) + 'AAA=', 'c', ASK, {})).toEqual({ error: unreadable });
  const future = sealed.replace(/^aesgcm1:/, 'aesgcm2:');
  await page.evaluate((v) => store.set('k_gpt', v), future);
  expect(await page.evaluate(() => hasKey('gpt'))).toBe(true);
  expect(await callAsk(page, 'gpt', future, 'g', ASK, {})).toEqual({ error: unreadable });
  expect(await page.evaluate(() => store.get('k_gpt'))).toBe(future);
  expect(calls.gpt).toHaveLength(0);
  expect(calls.claude).toHaveLength(0);

  await page.evaluate(() => new Promise((res) => {
    const r = indexedDB.deleteDatabase('vezizov-vault');
    r.onsuccess = r.onerror = r.onblocked = () => res();
  }));
  await page.goto(APP);
  expect(await callAsk(page, 'claude', sealed, 'c', ASK, {})).toEqual({ error: unreadable });
  expect(calls.claude).toHaveLength(0);
  await expect(page.evaluate(() => loadKey('claude'))).rejects.toThrow(unreadable);
  expect(await page.evaluate(() => hasKey('claude'))).toBe(true);
});

test('keys saved at the same time on a fresh profile share one vault key', async ({ page }) => {
  await page.evaluate((ks) => Promise.all(Object.entries(ks).map(([b, k]) => saveKey(b, k))), PLAIN);
  await page.goto(APP);
  expect(await page.evaluate(() => Promise.all(KEYS.map(loadKey)))).toEqual(BOTS.map((b) => PLAIN[b]));
});

test('two windows of the app keep one vault key', async ({ page, context }) => {
  const other = await context.newPage();
  await other.goto(APP);
  await Promise.all([
    page.evaluate((k) => saveKey('gemini', k), PLAIN.gemini),
    other.evaluate((k) => saveKey('claude', k), PLAIN.claude),
  ]);
  await page.goto(APP);
  expect(await page.evaluate(() => Promise.all([loadKey('gemini'), loadKey('claude')]))).toEqual([PLAIN.gemini, PLAIN.claude]);
});

test('failed calls leave no key in the browser log or the console', async ({ page }) => {
  const cdp = await page.context().newCDPSession(page);
  const log = [];
  cdp.on('Log.entryAdded', (e) => log.push(e.entry));
  await cdp.send('Log.enable');
  page.on('console', (m) => log.push({ text: m.text(), url: m.location().url }));
  await saveAll(page, PLAIN);
  for (const bot of BOTS) {
    await fakeService(page, bot, (call, n) => (n % 2 ? { status: 429, json: { error: { message: 'quota' } } } : { abort: 'failed' }));
  }
  await page.evaluate(async () => {
    for (const b of KEYS) {
      for (const round of [1, 2]) {
        await ask(b, storedKey(b), 'm', [{ r: 'user', text: 'q', t: round }], {}).catch(() => {});
        await listModels(b, storedKey(b)).catch(() => {});
      }
    }
  });
  expect(log.some((e) => /429/.test(e.text))).toBe(true);
  const text = JSON.stringify(log);
  for (const key of Object.values(PLAIN)) expect(text).not.toContain(key);
});
