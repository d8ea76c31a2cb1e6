// Benchmark: renderList of the chats tab with 500 contacts, each with a 200-message history,
// in Debian's Chromium against the real host. Prints figures; it is not a pass/fail test.
//
//   VEZIZOV_BIN=build/vezizov-ai bash scripts/in-netns.sh node bench/page/render-list.js
//
// Options (environment): BENCH_CONTACTS (500), BENCH_MESSAGES (200), BENCH_RUNS (40).
const { chromium } = require('@playwright/test');
const { APP, startHost, stopHost } = require('../../tests/page/support/host');
const { CHROMIUM_ARGS, CHROMIUM_PATH } = require('../../tests/page/support/chromium');

const CONTACTS = Number(process.env.BENCH_CONTACTS || 500);
const MESSAGES = Number(process.env.BENCH_MESSAGES || 200);
const RUNS = Number(process.env.BENCH_RUNS || 40);
const WARMUP = 5;

// Fills local storage in the page: the contacts, and for each a history of alternating user and
// bot messages with short Hebrew texts. 500 x 200 messages come close to the browser's 5 Mi
// characters per origin, so the user messages are of the kind without an `att` field (voice
// turns, phone commands). Returns the stored size in characters.
function seedInPage({ contacts, messages }) {
  localStorage.clear();
  localStorage.setItem('asked_windows35', 'true');
  const t0 = Date.UTC(2026, 0, 1, 8, 0);
  const list = [];
  let chars = 0;
  for (let c = 0; c < contacts; c++) {
    const id = String(1700000000000 + c);
    list.push({ id, name: 'איש קשר ' + c, phone: '05' + String(10000000 + c) });
    const h = [];
    for (let i = 0; i < messages; i++) {
      const user = i % 2 === 0;
      h.push({ r: user ? 'user' : 'bot', text: (user ? 'שאלה ' : 'תשובה ') + i, t: t0 + i * 1000 });
    }
    const text = JSON.stringify(h);
    chars += text.length;
    localStorage.setItem('h_contact:' + id, text);
  }
  const text = JSON.stringify(list);
  chars += text.length;
  localStorage.setItem('contacts', text);
  return chars;
}

// Times `runs` renders of the chats tab; each figure is the script time, and the time with the
// style and layout that the next frame would do forced at once.
function timeInPage({ runs, warmup }) {
  const list = document.getElementById('list');
  const script = [];
  const withLayout = [];
  for (let i = 0; i < warmup + runs; i++) {
    const a = performance.now();
    renderList();
    const b = performance.now();
    void list.offsetHeight;
    const c = performance.now();
    if (i >= warmup) {
      script.push(b - a);
      withLayout.push(c - a);
    }
  }
  return { script, withLayout, rows: list.querySelectorAll('.row').length };
}

function summary(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  const mean = s.reduce((a, b) => a + b, 0) / s.length;
  return `median ${at(0.5).toFixed(2)} ms, p90 ${at(0.9).toFixed(2)} ms, min ${s[0].toFixed(2)} ms, ` +
    `mean ${mean.toFixed(2)} ms`;
}

async function main() {
  const host = await startHost();
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_ARGS });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 810 } });
    await page.goto(APP);
    const chars = await page.evaluate(seedInPage, { contacts: CONTACTS, messages: MESSAGES });
    await page.reload();
    await page.waitForSelector('#list .row');
    const r = await page.evaluate(timeInPage, { runs: RUNS, warmup: WARMUP });
    console.log(`renderList, chats tab: ${CONTACTS} contacts x ${MESSAGES} messages ` +
      `(${(chars / 1e6).toFixed(2)} M characters stored), ${r.rows} rows, ${RUNS} runs`);
    console.log(`  script:              ${summary(r.script)}`);
    console.log(`  script + layout:     ${summary(r.withLayout)}`);
    console.log('  goal: at most 30 ms per render');
  } finally {
    await browser.close();
    await stopHost(host);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
