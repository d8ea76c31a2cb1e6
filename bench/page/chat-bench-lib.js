// Shared set-up of the chat benchmarks: the real host, Debian's Chromium through Playwright, a
// fresh page at the app, and figures printed as median / p95 / min / max.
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
    await fn(page);
  } finally {
    await browser.close();
    await stopHost(host);
  }
}

function summary(label, samples, goal) {
  const s = [...samples].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  const f = (v) => v.toFixed(1).padStart(7);
  const verdict = goal === undefined ? '' : at(0.5) <= goal ? `  (goal <= ${goal} ms: met)` : `  (goal <= ${goal} ms: MISSED)`;
  console.log(`${label.padEnd(46)} median ${f(at(0.5))} ms  p95 ${f(at(0.95))}  min ${f(s[0])}  max ${f(s[s.length - 1])}  n=${s.length}${verdict}`);
}

module.exports = { withApp, summary };
