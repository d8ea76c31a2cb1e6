// The package builder in Debian's Chromium against the real host:
//   buildApk for a 1 MiB page (goal: at most 100 ms), with the cost of its parts, and
//   apkSha256 throughput against WebCrypto's SHA-256 on 8 MiB (goal: at least a quarter of it).
// Each figure is given as wall-clock time and as CPU time of the page's renderer process (all its
// threads, so WebCrypto's worker counts), which stays meaningful on a busy machine.
// The page makes the signing identity it signs with, as on a first build; making one is timed too.
//   VEZIZOV_BIN=build/vezizov-ai bash scripts/in-netns.sh node bench/apk/apk.bench.js
const { chromium } = require('@playwright/test');
const { startHost, stopHost, APP } = require('../../tests/page/support/host');
const { CHROMIUM_ARGS, CHROMIUM_PATH } = require('../../tests/page/support/chromium');

const RUNS = 11;
const WARMUP = 2;

function stats(samples) {
  const s = [...samples].sort((a, b) => a - b);
  return { median: s[Math.floor(s.length / 2)], p95: s[Math.min(s.length - 1, Math.floor(0.95 * s.length))], min: s[0], max: s[s.length - 1] };
}

function line(label, { samples, cpu }) {
  const { median, p95, min, max } = stats(samples);
  const f = (v) => v.toFixed(1).padStart(7);
  console.log(`${label.padEnd(34)} median ${f(median)} ms  p95 ${f(p95)}  min ${f(min)}  max ${f(max)}`
    + `  n=${samples.length}  cpu ${f(cpu)} ms/run`);
  return { median, cpu };
}

// The renderer's CPU time so far, in ms.
async function cpuTime(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return 1000 * metrics.find((m) => m.name === 'ProcessTime').value;
}

// Runs the function that `setup` (a page function of `arg`) returns: WARMUP times, then RUNS
// timed times, in the page. Gives the wall-clock samples and the mean CPU time per run, in ms.
async function timeInPage(page, cdp, setup, arg) {
  await page.evaluate(async ([src, a, warmup]) => {
    window.benchFn = await (0, eval)(src)(a);
    for (let i = 0; i < warmup; i++) await window.benchFn();
  }, [setup.toString(), arg, WARMUP]);
  const before = await cpuTime(cdp);
  const samples = await page.evaluate(async (runs) => {
    const out = [];
    for (let i = 0; i < runs; i++) {
      const t0 = performance.now();
      await window.benchFn();
      out.push(performance.now() - t0);
    }
    return out;
  }, RUNS);
  return { samples, cpu: ((await cpuTime(cdp)) - before) / RUNS };
}

// A page of about `size` bytes of mixed Hebrew and ASCII text, markup and script.
function makePage(size) {
  const row = '<div class="row"><span>שורה במשחק</span><button onclick="go(1)">Play</button></div>\n';
  const body = row.repeat(Math.floor((size - 200) / APK_enc.encode(row).length));
  return `<!doctype html><html><head><title>Benchmark</title></head><body>${body}</body></html>`;
}

function randomBytes(size) {
  const out = new Uint8Array(size);
  for (let i = 0; i < size; i += 65536) crypto.getRandomValues(out.subarray(i, i + 65536));
  return out;
}

async function measure(page, cdp) {
  await page.evaluate(([mp, rb]) => {
    window.makePage = (0, eval)(`(${mp})`);
    window.randomBytes = (0, eval)(`(${rb})`);
  }, [makePage.toString(), randomBytes.toString()]);
  const MiB = 1 << 20;
  return {
    pageBytes: await page.evaluate((n) => APK_enc.encode(makePage(n)).length, MiB),
    build: await timeInPage(page, cdp, (n) => { const html = makePage(n); return () => buildApk(html, 'Benchmark'); }, MiB),
    sha1m: await timeInPage(page, cdp, (n) => { const b = APK_enc.encode(makePage(n)); return () => apkSha256(b); }, MiB),
    crc1m: await timeInPage(page, cdp, (n) => { const b = APK_enc.encode(makePage(n)); return () => apkCrc(b); }, MiB),
    sign: await timeInPage(page, cdp, () => { const d = apkSha256(new Uint8Array(1)); return () => apkRsaSign(d); }),
    identity: await timeInPage(page, cdp, () => () => apkMakeIdentity()),
    sha8m: await timeInPage(page, cdp, (n) => { const b = randomBytes(n); return () => apkSha256(b); }, 8 * MiB),
    webcrypto8m: await timeInPage(page, cdp, (n) => { const b = randomBytes(n); return () => crypto.subtle.digest('SHA-256', b); }, 8 * MiB),
  };
}

(async () => {
  const host = await startHost();
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_ARGS });
  try {
    const page = await browser.newPage();
    await page.route((url) => !url.toString().startsWith(APP), (r) => r.abort());
    await page.goto(APP);
    await page.evaluate(async () => apkUseIdentity(await apkMakeIdentity()));
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const r = await measure(page, cdp);
    console.log(`page: ${r.pageBytes} bytes of HTML`);
    const build = line('buildApk, 1 MiB page', r.build);
    const verdict = (ok) => (ok ? 'met' : 'MISSED');
    console.log(`  goal <= 100 ms: ${verdict(build.median <= 100)} by wall clock, ${verdict(build.cpu <= 100)} by CPU time`);
    line('  apkSha256, 1 MiB', r.sha1m);
    line('  apkCrc, 1 MiB', r.crc1m);
    line('  apkRsaSign', r.sign);
    line('apkMakeIdentity (RSA 2048, certificate)', r.identity);
    const ours = line('apkSha256, 8 MiB', r.sha8m);
    const theirs = line('WebCrypto SHA-256, 8 MiB', r.webcrypto8m);
    const mibps = (ms) => (8000 / ms).toFixed(0);
    for (const [what, a, b] of [['wall clock', ours.median, theirs.median], ['CPU time', ours.cpu, theirs.cpu]]) {
      console.log(`throughput by ${what}: apkSha256 ${mibps(a)} MiB/s, WebCrypto ${mibps(b)} MiB/s,`
        + ` ratio ${(b / a).toFixed(3)} (goal >= 0.25: ${verdict(b / a >= 0.25)})`);
    }
  } finally {
    await browser.close();
    await stopHost(host);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
