// A streamed answer: 100 KB of mixed Markdown written by the Gemini stand-in at 2,000 tokens a
// second (a token taken as 4 characters; 20 tokens every 10 ms), into a real chat. Figures: the
// main thread's longest task and the tasks over 50 ms (goal: none), the renderer's CPU time for
// the whole stream against building the same answer once (goal: at most 1.5 times), and how
// long each network chunk takes to reach the screen (goal: within one frame of its arrival).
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

async function rendererCpu(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return 1000 * metrics.find((m) => m.name === 'ProcessTime').value;
}

const quantile = (s, q) => [...s].sort((a, b) => a - b)[Math.min(s.length - 1, Math.floor(q * s.length))];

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

    // Building the whole answer once, as a finished answer is built, for comparison.
    const cpu0 = await rendererCpu(cdp);
    const once = await page.evaluate((t) => new Promise((resolve) => {
      const t0 = performance.now();
      const b = document.createElement('div');
      b.className = 'm b first';
      renderRich(b, { r: 'bot', text: t, t: Date.now() });
      $('msgs').appendChild(b);
      // Every chunk built, not only those near the screen: the stream builds them all.
      for (const w of b.querySelectorAll('.wait')) w.scrollIntoView();
      requestAnimationFrame(() => setTimeout(() => {
        b.remove();
        resolve(performance.now() - t0);
      }, 0));
    }), text);
    const onceCpu = (await rendererCpu(cdp)) - cpu0;
    await page.evaluate(() => openChat('gemini'));

    // The stream: long tasks, each network read and each change of the list, timed in the page.
    await page.evaluate(() => {
      window.__long = [];
      new PerformanceObserver((l) => { for (const e of l.getEntries()) window.__long.push(e.duration); })
        .observe({ type: 'longtask' });
      window.__reads = [];
      const read = ReadableStreamDefaultReader.prototype.read;
      ReadableStreamDefaultReader.prototype.read = function () {
        return read.call(this).then((r) => { if (!r.done) window.__reads.push(performance.now()); return r; });
      };
      window.__drawn = [];
      new MutationObserver(() => window.__drawn.push(performance.now()))
        .observe($('msgs'), { childList: true, subtree: true, characterData: true });
    });
    const cpu1 = await rendererCpu(cdp);
    const t0 = Date.now();
    await page.locator('#inp').fill('כתוב הרבה');
    await page.locator('#send').click();
    await page.waitForFunction(() => !busy, null, { timeout: 120_000 });
    const wall = Date.now() - t0;
    const streamCpu = (await rendererCpu(cdp)) - cpu1;
    const r = await page.evaluate(() => ({ long: window.__long, reads: window.__reads, drawn: window.__drawn }));
    const stored = await page.evaluate(async () => (await storedHistory('gemini')).pop().text.length);

    const lags = r.reads.map((t) => {
      const d = r.drawn.find((x) => x >= t);
      return d === undefined ? Infinity : d - t;
    });
    const late = lags.filter((l) => l > FRAME_MS * 2).length;
    console.log(`answer: ${text.length} characters in ${Math.ceil(text.length / PIECE)} pieces, stored ${stored}; stream took ${wall} ms`);
    console.log(`longest main-thread task ${r.long.length ? Math.max(...r.long).toFixed(1) : 0} ms; tasks over 50 ms: ${r.long.length} (goal: none)`);
    console.log(`renderer CPU: stream ${streamCpu.toFixed(0)} ms, building once ${onceCpu.toFixed(0)} ms (${once.toFixed(0)} ms wall) ` +
      `= ${(streamCpu / onceCpu).toFixed(2)}x (goal <= 1.5x)`);
    console.log(`chunk to screen: ${r.reads.length} reads, median ${quantile(lags, 0.5).toFixed(1)} ms, p95 ${quantile(lags, 0.95).toFixed(1)} ms, ` +
      `max ${Math.max(...lags).toFixed(1)} ms; later than the next frame (${(2 * FRAME_MS).toFixed(1)} ms): ${late}`);
  } finally {
    await browser.close();
    for (const s of servers) s.close();
    await stopHost(host);
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
