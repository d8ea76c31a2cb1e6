// The conversation store with long histories: opening a chat of 10,000 stored messages, from a
// fresh page (nothing of it in memory), until its newest message is painted (goal: at most
// 100 ms); appending one message to it and persisting it, until the database's transaction has
// ended (goal: at most 5 ms); moving 5 MB of histories (5 million characters, about all that
// local storage holds) from the old local-storage keys into the database at start-up, from the
// page's start until every old key is gone (goal: at most 1 s).
//   bash scripts/in-netns.sh node bench/page/history.bench.js
const { withApp, summary } = require('./chat-bench-lib');

const OPENS = 10;
const APPENDS = 50;
const MIGRATIONS = 5;
const MESSAGES = 10000;
const CHAT = 'contact:1700000000000';
const CONTACTS = JSON.stringify([{ id: '1700000000000', name: 'בנצ׳', phone: '' }]);
// Characters of JSON: local storage holds about 5.2 million per origin.
const LEGACY_CHARS = 5000000;

function message(i) {
  const text = `הודעה מספר ${i}: ` + 'טקסט רגיל של הודעה בעברית ו-English. '.repeat(1 + (i % 4));
  return { r: 'user', text, t: Date.now() - (MESSAGES - i) * 60000, att: null };
}

// Stores the chat's history through the page's own store, in one write.
async function storeHistory(page) {
  await page.evaluate(([chat, contacts, count, src]) => {
    localStorage.setItem('contacts', contacts);
    const make = new Function('i', 'MESSAGES', src);
    const list = [];
    for (let i = 0; i < count; i++) list.push(make(i, count));
    hist[chat] = list;
  }, [CHAT, CONTACTS, MESSAGES, `return (${message.toString()})(i);`]);
}

// Times each readwrite transaction of the page's database from its start to its end.
function timeWrites() {
  window.__writes = [];
  const open = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
    const tx = open.call(this, names, mode, ...rest);
    if (mode === 'readwrite') tx.addEventListener('complete', () => window.__writes.push(performance.now()));
    return tx;
  };
}

async function opens(page, cpuNow) {
  const out = { painted: [], cpu: [] };
  for (let i = 0; i < OPENS; i++) {
    // A fresh page that opens no chat by itself.
    await page.evaluate(() => localStorage.removeItem('last_chat'));
    await page.reload();
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
    const cpu0 = await cpuNow();
    const r = await page.evaluate(([chat, newest]) => new Promise((resolve, reject) => {
      const t0 = performance.now();
      openChat(chat);
      const box = $('msgs');
      const shown = () => {
        const last = [...box.querySelectorAll('.m.u')].pop();
        return !!last && last.querySelector(':scope > div').textContent === newest;
      };
      // Bounded: a chat that does not show its newest message within 300 frames fails the run.
      const frame = (n) => requestAnimationFrame(() => {
        if (shown()) setTimeout(() => resolve({ painted: performance.now() - t0, drawn: box.querySelectorAll('.m').length }), 0);
        else if (n < 300) frame(n + 1);
        else reject(new Error('the newest message never showed'));
      });
      frame(0);
    }), [CHAT, message(MESSAGES - 1).text]);
    out.cpu.push((await cpuNow()) - cpu0);
    out.painted.push(r.painted);
    out.drawn = r.drawn;
  }
  return out;
}

async function appends(page) {
  const times = [];
  for (let i = 0; i < APPENDS; i++) {
    const ms = await page.evaluate((chat) => new Promise((resolve) => {
      const before = window.__writes.length;
      const t0 = performance.now();
      appendMessage(chat, { r: 'user', text: 'נוספה ' + performance.now(), t: Date.now(), att: null });
      saveHist(chat);
      const wait = (n) => {
        if (window.__writes.length > before) resolve(window.__writes[before] - t0);
        else if (n < 1000) setTimeout(() => wait(n + 1), 0);
        else resolve(NaN);
      };
      wait(0);
    }), CHAT);
    times.push(ms);
  }
  return times;
}

// Old histories of about LEGACY_CHARS in four chats, each tenth message with a small image.
function legacyHistories() {
  const png = Buffer.alloc(3000, 7).toString('base64');
  const out = {};
  let size = 0;
  for (let i = 0; size < LEGACY_CHARS; i++) {
    const key = 'h_' + ['gemini', 'claude', 'gpt', 'grok'][i % 4];
    const m = message(i);
    if (i % 10 === 0) m.att = { kind: 'image', mime: 'image/png', data: png, name: `p${i}.png` };
    (out[key] = out[key] || []).push(m);
    size += JSON.stringify(m).length;
  }
  return [Object.fromEntries(Object.entries(out).map(([k, v]) => [k, JSON.stringify(v)])), size];
}

async function migrations(page) {
  const [entries, size] = legacyHistories();
  const times = [];
  for (let i = 0; i < MIGRATIONS; i++) {
    await page.evaluate(async (e) => {
      const db = await new Promise((resolve) => {
        const r = indexedDB.deleteDatabase('vezizov');
        r.onsuccess = r.onerror = r.onblocked = resolve;
      });
      localStorage.clear();
      localStorage.setItem('asked_windows35', 'true');
      for (const [k, v] of Object.entries(e)) localStorage.setItem(k, v);
      return db;
    }, entries);
    await page.reload();
    const ms = await page.evaluate(() => new Promise((resolve, reject) => {
      const moved = () => !Object.keys(localStorage).some((k) => k.startsWith('h_'));
      const wait = (n) => {
        if (moved()) resolve(performance.now());
        else if (n < 10000) setTimeout(() => wait(n + 1), 1);
        else reject(new Error('the old histories never moved'));
      };
      wait(0);
    }));
    times.push(ms);
  }
  return [times, size];
}

withApp(async (page, cpuNow) => {
  await page.addInitScript(timeWrites);
  await storeHistory(page);
  await page.evaluate((chat) => { saveHist(chat); return storedHistory(chat).then((h) => h.length); }, CHAT)
    .then((n) => console.log(`history: ${n} messages stored`));

  const o = await opens(page, cpuNow);
  summary(`open a chat of ${MESSAGES} until painted (${o.drawn} drawn)`, o.painted, 100, o.cpu);

  summary('append one message and persist it', await appends(page), 5);

  const [times, size] = await migrations(page);
  console.log(`old histories: ${(size / 1e6).toFixed(1)} million characters of JSON in 4 chats`);
  summary('page start until the old histories moved', times, 1000);
}).catch((e) => { console.error(e); process.exit(1); });
