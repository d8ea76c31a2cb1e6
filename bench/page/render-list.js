// Benchmark: renderList of the chats tab with 500 contacts, each with a 200-message history,
// in Debian's Chromium against the real host. Prints figures; it is not a pass/fail test.
//
//   VEZIZOV_BIN=build/vezizov-ai bash scripts/in-netns.sh node bench/page/render-list.js
//
// Options (environment): BENCH_CONTACTS (500), BENCH_MESSAGES (200), BENCH_RUNS (40).
//
// Each render runs as a task of its own, followed by the style and layout that the next frame
// would do (forced at once), and is timed from the browser's trace: wall time, and the main
// thread's CPU time, which stays meaningful on a machine shared with other work.
const { chromium } = require('@playwright/test');
const { APP, startHost, stopHost } = require('../../tests/page/support/host');
const { CHROMIUM_ARGS, CHROMIUM_PATH } = require('../../tests/page/support/chromium');

const CONTACTS = Number(process.env.BENCH_CONTACTS || 500);
const MESSAGES = Number(process.env.BENCH_MESSAGES || 200);
const RUNS = Number(process.env.BENCH_RUNS || 40);
const WARMUP = 5;
const MARK = 'bench-render-list';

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

function renderOnce(mark) {
  console.timeStamp(mark);
  renderList();
  void document.getElementById('list').offsetHeight;
  return document.querySelectorAll('#list .row').length;
}

// The main-thread tasks that ran a render, with the layout done inside each (microseconds).
function renderTasks(trace) {
  const events = JSON.parse(trace.toString()).traceEvents;
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
    events.some((m) => m.name === 'TimeStamp' && m.pid === e.pid && JSON.stringify(m.args).includes(MARK)));
  const onMain = (e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X';
  const marks = events.filter((e) => e.name === 'TimeStamp' && e.pid === main.pid &&
    JSON.stringify(e.args).includes(MARK)).map((e) => e.ts);
  const within = (outer, ts) => ts >= outer.ts && ts <= outer.ts + outer.dur;
  const tasks = events.filter((e) => onMain(e) && e.name === 'RunTask' && marks.some((t) => within(e, t)));
  return tasks.map((task) => {
    const layout = events.filter((e) => onMain(e) && (e.name === 'Layout' || e.name === 'UpdateLayoutTree') &&
      within(task, e.ts)).reduce((sum, e) => sum + (e.tdur || 0), 0);
    return { wall: task.dur, cpu: task.tdur, layoutCpu: layout };
  });
}

function summary(xs) {
  const s = xs.map((x) => x / 1000).sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return `median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, min ${s[0].toFixed(1)} ms`;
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
    let rows = 0;
    for (let i = 0; i < WARMUP; i++) rows = await page.evaluate(renderOnce, 'warm-up');
    await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
    for (let i = 0; i < RUNS; i++) await page.evaluate(renderOnce, MARK);
    const tasks = renderTasks(await browser.stopTracing());
    console.log(`renderList, chats tab: ${CONTACTS} contacts x ${MESSAGES} messages ` +
      `(${(chars / 1e6).toFixed(2)} M characters stored), ${rows} rows, ${tasks.length} renders`);
    console.log(`  main-thread CPU, render + layout: ${summary(tasks.map((t) => t.cpu))}`);
    console.log(`    of which style and layout:     ${summary(tasks.map((t) => t.layoutCpu))}`);
    console.log(`  wall time, render + layout:       ${summary(tasks.map((t) => t.wall))}`);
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
