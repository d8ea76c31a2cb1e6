// Shared set-up of the chat benchmarks: the real host, Debian's Chromium through Playwright, a
// fresh page at the app, and figures printed as median / p95 / min / max of the wall-clock time
// and the median CPU time of the renderer process (all its threads), which a busy machine
// disturbs far less than the wall clock.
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

module.exports = { withApp, summary };
