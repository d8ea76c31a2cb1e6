// Shared set-up and loops of the chat benchmarks: the real host, Debian's Chromium through
// Playwright, a fresh page at the app; rendering one long answer and opening a long chat, each
// timed until painted; figures printed as median / p95 / min / max of the wall-clock time and the
// median CPU time of the renderer process (all its threads), which a busy machine disturbs far
// less than the wall clock.
const { chromium } = require('@playwright/test');
const { startHost, stopHost, APP } = require('../../tests/page/support/host');
const { CHROMIUM_ARGS, CHROMIUM_PATH } = require('../../tests/page/support/chromium');

async function withApp(fn) {
  const host = await startHost();
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_ARGS });
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 810 } });
    await context.route((url) => !url.toString().startsWith(APP), (r) => r.abort());
    const page = await context.newPage();
    await page.goto(APP);
    await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await fn(page, () => rendererCpu(cdp));
  } finally {
    await browser.close();
    await stopHost(host);
  }
}

// The renderer's CPU time so far, in ms.
async function rendererCpu(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return 1000 * metrics.find((m) => m.name === 'ProcessTime').value;
}

function quantile(samples, q) {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
}

// `cpu`, when given, holds the CPU time of each run; the goal is judged on both figures.
function summary(label, samples, goal, cpu) {
  const f = (v) => v.toFixed(1).padStart(7);
  const med = quantile(samples, 0.5);
  let line = `${label.padEnd(46)} median ${f(med)} ms  p95 ${f(quantile(samples, 0.95))}` +
    `  min ${f(quantile(samples, 0))}  n=${samples.length}`;
  if (cpu) line += `  cpu ${f(quantile(cpu, 0.5))} ms`;
  if (goal !== undefined) {
    const met = (v) => (v <= goal ? 'met' : 'MISSED');
    line += `  (goal <= ${goal} ms: ${met(med)} by wall clock` + (cpu ? `, ${met(quantile(cpu, 0.5))} by CPU time)` : ')');
  }
  console.log(line);
}

// Renders the answer in window.__answer `runs` times as a bot bubble at the top of the list:
// `parse` the time of parseParts alone, `both` of parseParts and renderRich, `painted` until
// what the list shows of it is built (pieces near the screen are built in the task after the
// frame that finds them) and painted, `cpu` the renderer's CPU time for all of it.
async function timeAnswer(page, cpuNow, runs) {
  const out = { parse: [], both: [], painted: [], cpu: [] };
  for (let i = 0; i < runs; i++) {
    const cpu0 = await cpuNow();
    const r = await page.evaluate(() => new Promise((resolve) => {
      const t0 = performance.now();
      parseParts(window.__answer);
      const t1 = performance.now();
      const b = document.createElement('div');
      b.className = 'm b first';
      renderRich(b, { r: 'bot', text: window.__answer, t: Date.now() });
      const t2 = performance.now();
      const box = $('msgs');
      box.replaceChildren(b);
      box.scrollTop = 0;
      b.getBoundingClientRect();
      const waiting = () => [...b.querySelectorAll('.wait')].some((e) => {
        const r = e.getBoundingClientRect();
        return r.bottom > 0 && r.top < innerHeight;
      });
      const frame = (n) => requestAnimationFrame(() => setTimeout(() => {
        if (n < 10 && waiting()) frame(n + 1);
        else requestAnimationFrame(() => setTimeout(() => resolve({ parse: t1 - t0, both: t2 - t0, painted: performance.now() - t0 }), 0));
      }, 0));
      frame(0);
    }));
    out.cpu.push((await cpuNow()) - cpu0);
    for (const k of ['parse', 'both', 'painted']) out[k].push(r[k]);
  }
  return out;
}

// Opens the chat `id` (whose history of `count` messages is stored) `runs` times, each after
// opening `other`: `sync` the synchronous work, `painted` until the frame after it, `cpu` the
// renderer's CPU time. Fails unless the chat's newest messages were drawn (the list draws the newest
// ones and puts older ones above as it is scrolled up) and the last one is on screen.
async function timeOpen(page, cpuNow, { runs, count, id, other }) {
  const out = { sync: [], painted: [], cpu: [] };
  for (let i = 0; i < runs; i++) {
    await page.evaluate((k) => openChat(k), other);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
    const cpu0 = await cpuNow();
    const r = await page.evaluate((k) => new Promise((resolve) => {
      const t0 = performance.now();
      openChat(k);
      const box = $('msgs');
      const a = box.lastElementChild.getBoundingClientRect();
      const v = box.getBoundingClientRect();
      const visible = a.bottom <= v.bottom + 1 && a.top >= v.top - 1 && a.height > 0;
      const t1 = performance.now();
      // The frame after the synchronous work is the first one that paints the list.
      requestAnimationFrame(() => setTimeout(() => resolve({ sync: t1 - t0, painted: performance.now() - t0, visible, bubbles: box.querySelectorAll('.m').length }), 0));
    }), id);
    out.cpu.push((await cpuNow()) - cpu0);
    if (!r.visible || r.bubbles === 0 || r.bubbles > count) throw new Error('the last bubble is not on screen: ' + JSON.stringify(r));
    out.sync.push(r.sync);
    out.painted.push(r.painted);
  }
  return out;
}

module.exports = { withApp, summary, timeAnswer, timeOpen };
