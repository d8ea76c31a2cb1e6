// The news channel page: a first rendering of 70 cards on a freshly loaded page (goal: at most
// 30 ms), and a live answer that changes one row of the 70 (goal: at most 5 ms), which must build
// that one card and keep every other card element as it was.
//   bash scripts/in-netns.sh node bench/page/channel.bench.js
const { withApp, summary } = require('./chat-bench-lib');
const { APP } = require('../../tests/page/support/host');

const RUNS = 20;
const CARDS = 70;

// 70 rows like a real feed's: a heading, a paragraph of a few sentences and a date.
function rowsOf(changed) {
  return Array.from({ length: CARDS }, (_, i) => ({
    text: `מבזק ${i}: ${i === changed ? 'עודכן עכשיו' : 'כותרת של ידיעה חדשותית'}`,
    body: 'תיאור הידיעה עם כמה משפטים שמספרים מה קרה ואיפה. '.repeat(3),
    stamp: new Date(Date.UTC(2026, 11, 15, 10, i)).toUTCString(),
    video: i % 10 === 0 ? `https://media.news.example/clip${i}.mp4` : '',
  }));
}

withApp(async (page, cpuNow) => {
  // The host is not asked: the page's own request fails at once, leaving the page idle.
  await page.route('**/api/news?**', (route) => route.abort());
  const first = JSON.stringify(rowsOf(-1));
  const second = JSON.stringify(rowsOf(35));
  const cold = [];
  const coldCpu = [];
  const update = [];
  const updateCpu = [];
  for (let i = 0; i < RUNS; i++) {
    // Nothing stored, so the page starts empty and every card of the first answer is built.
    await page.evaluate(() => localStorage.clear());
    // A fresh document each run: from the same address, a second goto would only move the hash.
    await page.goto('about:blank');
    await page.goto(`${APP}news.html#kore`);
    await page.waitForFunction(() => !document.getElementById('retry').hidden);
    if (await page.locator('article').count() !== 0) throw new Error('the page did not start empty');
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
    const cpu0 = await cpuNow();
    const t = await page.evaluate((raw) => {
      const t0 = performance.now();
      accept(raw, true);
      document.querySelector('article:last-of-type').getBoundingClientRect();
      return performance.now() - t0;
    }, first);
    coldCpu.push((await cpuNow()) - cpu0);
    cold.push(t);
    const cpu1 = await cpuNow();
    const r = await page.evaluate((raw) => {
      const before = [...document.querySelectorAll('article')];
      const t0 = performance.now();
      accept(raw, true);
      document.querySelector('article:last-of-type').getBoundingClientRect();
      const ms = performance.now() - t0;
      const after = [...document.querySelectorAll('article')];
      const rebuilt = after.filter((card) => !before.includes(card)).length;
      return { ms, rebuilt, count: after.length };
    }, second);
    updateCpu.push((await cpuNow()) - cpu1);
    if (r.count !== CARDS || r.rebuilt !== 1) throw new Error('expected one new card of 70: ' + JSON.stringify(r));
    update.push(r.ms);
  }
  summary('first rendering of 70 cards', cold, 30, coldCpu);
  summary('a live answer changing one row of 70', update, 5, updateCpu);
  console.log('cards built by the changing answer: 1 of 70 in every run');
}).catch((e) => { console.error(e); process.exit(1); });
