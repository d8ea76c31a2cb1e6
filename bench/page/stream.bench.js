// A streamed answer: 100 KB of mixed Markdown written by the Gemini stand-in at 2,000 tokens a
// second (a token taken as 4 characters; 20 tokens every 10 ms), into a real chat. Figures:
// - the main thread's tasks over 50 ms (goal: none), counted by wall clock and by the thread's
//   own CPU time, which a busy machine disturbs far less;
// - the main thread's CPU time for the whole stream against building the same answer once
//   (goal: at most 1.5 times), from Chromium's trace of the main thread's tasks; the renderer
//   process's CPU time (all its threads: compositing, raster) is printed beside it;
// - how long each network read takes to reach the screen: from the read to the end of the
//   frame callback that draws it (goal: within one frame of its arrival).
// A loaded machine delivers the stream in fewer, larger reads and draws it in fewer frames, which
// moves the totals; the main thread's CPU time per drawn frame, and the frame callback's time
// early and late in the answer (flat when a frame's work does not grow with the answer), are the
// figures to compare between runs.
// Needs the page tests' host (scripts/test.sh builds it: the AI services on the stand-ins' ports):
//   VEZIZOV_BIN=$PWD/build/page-host/vezizov-ai bash scripts/in-netns.sh node bench/page/stream.bench.js
const { chromium } = require('@playwright/test');
const { startHost, stopHost, APP } = require('../../tests/page/support/host');
const { CHROMIUM_ARGS, CHROMIUM_PATH } = require('../../tests/page/support/chromium');
const { startStandIns } = require('../../tests/page/support/ai-stand-ins');
const { script, EVENTS } = require('../../tests/page/stream-fakes');

const SIZE = 100 * 1024;
const PIECE = 80; // characters: 20 tokens
const EVERY_MS = 10;
const FRAME_MS = 1000 / 60;
const LONG_TASK_MS = 50;
const ONCE_RUNS = 3;
const FENCE = '```';

function section(i) {
  return [
    `## חלק ${i}`, '',
    `פסקה **מודגשת** עם \`code_${i}\`, קישור ל-[אתר](https://example.org/${i}) ונוסחה $a^2+b^2=c^2$.`,
    'שורה שנייה של אותה פסקה, בעברית ו-English.', '',
    '- פריט ראשון', '- פריט שני', '',
    '| שם | ערך |', '|:--|--:|', `| מהירות | ${i} |`, '',
    `${FENCE}js`, `const area${i} = (r) => Math.PI * r * r;`, FENCE, '', '',
  ].join('\n');
}

function answerText() {
  let s = '';
  for (let i = 0; s.length < SIZE; i++) s += section(i);
  return s.slice(0, SIZE);
}

const quantile = (s, q) => [...s].sort((a, b) => a - b)[Math.min(s.length - 1, Math.floor(q * s.length))];

async function rendererCpu(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return 1000 * metrics.find((m) => m.name === 'ProcessTime').value;
}

// Runs `fn` under a trace of the renderer's top-level tasks; returns the main thread's tasks as
// { wall, cpu } in ms (nested task events folded into the outermost) and the process's CPU time.
async function traced(cdp, fn) {
  const events = [];
  const onData = (d) => events.push(...d.value);
  cdp.on('Tracing.dataCollected', onData);
  await cdp.send('Tracing.start', { traceConfig: { includedCategories: ['toplevel'] } });
  const cpu0 = await rendererCpu(cdp);
  const result = await fn();
  const processCpu = (await rendererCpu(cdp)) - cpu0;
  const complete = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.end');
  await complete;
  cdp.off('Tracing.dataCollected', onData);
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const tasks = [];
  let end = -1;
  for (const e of events.filter((x) => x.ph === 'X' && x.pid === main.pid && x.tid === main.tid).sort((a, b) => a.ts - b.ts)) {
    if (e.ts < end) continue;
    end = e.ts + e.dur;
    tasks.push({ wall: e.dur / 1000, cpu: (e.tdur || 0) / 1000 });
  }
  return { result, tasks, processCpu };
}

const sum = (tasks, k) => tasks.reduce((n, t) => n + t[k], 0);
const longOnes = (tasks, k) => tasks.filter((t) => t[k] > LONG_TASK_MS).length;
const longest = (tasks, k) => Math.max(0, ...tasks.map((t) => t[k]));

// Builds the whole answer once, as a finished answer is built, every chunk of it (the stream
// builds them all), and waits for the frame that paints it.
function buildOnce(page, text) {
  return page.evaluate((t) => new Promise((resolve) => {
    const b = document.createElement('div');
    b.className = 'm b first';
    renderRich(b, { r: 'bot', text: t, t: Date.now() });
    $('msgs').appendChild(b);
    for (const w of b.querySelectorAll('.wait')) w.scrollIntoView();
    requestAnimationFrame(() => setTimeout(() => {
      b.remove();
      resolve();
    }, 0));
  }), text);
}

async function main() {
  const host = await startHost();
  const servers = await startStandIns();
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_ARGS });
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 810 } });
    const page = await context.newPage();
    await page.goto(APP);
    await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const text = answerText();
    const parts = [];
    for (let at = 0; at < text.length; at += PIECE) {
      parts.push(EVENTS.gemini.text(text.slice(at, at + PIECE)), { wait: EVERY_MS });
    }
    parts.push(EVENTS.gemini.end());
    await script('bench-key', [{ status: 200, parts }]);
    await page.evaluate(async () => { await saveKey('gemini', 'bench-key'); openChat('gemini'); });

    const once = [];
    for (let i = 0; i < ONCE_RUNS; i++) once.push(await traced(cdp, () => buildOnce(page, text)));
    const onceCpu = quantile(once.map((o) => sum(o.tasks, 'cpu')), 0.5);
    const onceWall = quantile(once.map((o) => sum(o.tasks, 'wall')), 0.5);
    const onceProcess = quantile(once.map((o) => o.processCpu), 0.5);
    await page.evaluate(() => openChat('gemini'));

    // Each network read, and the end of each frame callback (the answer is drawn in one).
    await page.evaluate(() => {
      window.__reads = [];
      const read = ReadableStreamDefaultReader.prototype.read;
      ReadableStreamDefaultReader.prototype.read = function () {
        return read.call(this).then((r) => { if (!r.done) window.__reads.push(performance.now()); return r; });
      };
      window.__drawn = [];
      const raf = window.requestAnimationFrame.bind(window);
      window.__took = [];
      // Only callbacks that changed the list count as draws (the wait for the end polls in
      // frame callbacks too).
      const changes = new MutationObserver(() => {});
      changes.observe($('msgs'), { childList: true, subtree: true, characterData: true });
      window.requestAnimationFrame = (cb) => raf((ts) => {
        const t = performance.now();
        changes.takeRecords();
        cb(ts);
        if (!changes.takeRecords().length) return;
        window.__drawn.push(performance.now());
        window.__took.push(performance.now() - t);
      });
    });
    const t0 = Date.now();
    const stream = await traced(cdp, async () => {
      await page.locator('#inp').fill('כתוב הרבה');
      await page.locator('#send').click();
      await page.waitForFunction(() => !busy, null, { timeout: 300_000 });
    });
    const wall = Date.now() - t0;
    const r = await page.evaluate(() => ({ reads: window.__reads, drawn: window.__drawn, took: window.__took }));
    const stored = await page.evaluate(async () => (await storedHistory('gemini')).pop().text.length);

    // The reads after the last frame's draw are drawn with the finished answer, not in a frame.
    const lastDraw = r.drawn.length ? r.drawn[r.drawn.length - 1] : 0;
    const framed = r.reads.filter((t) => t <= lastDraw);
    const lags = framed.map((t) => r.drawn.find((x) => x >= t) - t);
    const f = (v) => v.toFixed(0);
    const s = stream.tasks;
    console.log(`answer: ${text.length} characters in ${Math.ceil(text.length / PIECE)} pieces, stored ${stored}; stream took ${wall} ms`);
    console.log(`main-thread tasks over ${LONG_TASK_MS} ms (goal: none): ${longOnes(s, 'wall')} by wall clock (longest ${f(longest(s, 'wall'))} ms), ` +
      `${longOnes(s, 'cpu')} by CPU time (longest ${f(longest(s, 'cpu'))} ms)`);
    console.log(`main-thread CPU: stream ${f(sum(s, 'cpu'))} ms in ${s.length} tasks, building once ${f(onceCpu)} ms ` +
      `= ${(sum(s, 'cpu') / onceCpu).toFixed(2)}x (goal <= 1.5x); by wall clock ${f(sum(s, 'wall'))} ms against ${f(onceWall)} ms ` +
      `= ${(sum(s, 'wall') / onceWall).toFixed(2)}x`);
    const fifth = Math.max(1, Math.floor(r.took.length / 5));
    console.log(`frames drawn: ${r.took.length}; main-thread CPU per frame ${(sum(s, 'cpu') / r.took.length).toFixed(2)} ms; ` +
      `frame callback median ${quantile(r.took.slice(0, fifth), 0.5).toFixed(2)} ms in the answer's first fifth, ` +
      `${quantile(r.took.slice(-fifth), 0.5).toFixed(2)} ms in its last`);
    console.log(`renderer process CPU (all threads): stream ${f(stream.processCpu)} ms, building once ${f(onceProcess)} ms ` +
      `= ${(stream.processCpu / onceProcess).toFixed(2)}x`);
    console.log(`read to screen: ${r.reads.length} reads (${r.reads.length - framed.length} drawn with the finished answer), median ${quantile(lags, 0.5).toFixed(1)} ms, p95 ${quantile(lags, 0.95).toFixed(1)} ms, ` +
      `max ${Math.max(...lags).toFixed(1)} ms; over one frame (${FRAME_MS.toFixed(1)} ms): ${lags.filter((l) => l > FRAME_MS).length}, ` +
      `over two: ${lags.filter((l) => l > 2 * FRAME_MS).length}`);
  } finally {
    await browser.close();
    for (const s of servers) s.close();
    await stopHost(host);
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
