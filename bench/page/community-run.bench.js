// A community run of 12 posts with instant fake answers: time from send to the last bubble,
// beside the same 12 requests made bare (the answers' own time); goal: at most 200 ms beyond it.
// Building the sticker tab (24 canvas drawings): goal at most 100 ms.
//   bash scripts/in-netns.sh node bench/page/community-run.bench.js
const { withApp, summary } = require('./chat-bench-lib');

const RUNS = 10;
const BOTS = { gemini: 'geminiApi', claude: 'anthropicApi', gpt: 'openaiApi', grok: 'xaiApi' };
const CORS = { 'access-control-allow-origin': '*', 'access-control-allow-headers': '*' };
const BODY = {
  gemini: { candidates: [{ content: { parts: [{ text: 'תשובה קצרה ועניינית.' }] } }] },
  claude: { content: [{ type: 'text', text: 'תשובה קצרה ועניינית.' }] },
  gpt: { choices: [{ message: { content: 'תשובה קצרה ועניינית.' } }] },
  grok: { choices: [{ message: { content: 'תשובה קצרה ועניינית.' } }] },
};

async function fakeInstant(page) {
  for (const [bot, setting] of Object.entries(BOTS)) {
    const base = await page.evaluate((s) => SETTINGS[s], setting);
    await page.route(`${base}/**`, (route) => route.request().method() === 'OPTIONS'
      ? route.fulfill({ status: 204, headers: CORS })
      : route.fulfill({ status: 200, headers: { ...CORS, 'content-type': 'application/json' }, body: JSON.stringify(BODY[bot]) }));
  }
}

withApp(async (page, cpuNow) => {
  await fakeInstant(page);
  await page.evaluate(async () => {
    for (const k of KEYS) await saveKey(k, 'sk-bench-' + k);
    store.set('comm_skip', true);
  });

  const run = [];
  const bare = [];
  const over = [];
  const cpu = [];
  for (let i = 0; i < RUNS; i++) {
    await page.evaluate(() => { localStorage.removeItem('h_community'); openChat('community'); });
    // The answers' own time: the same twelve requests, one after another, with nothing else.
    bare.push(await page.evaluate(async () => {
      const t0 = performance.now();
      for (let n = 0; n < 3; n++) {
        for (const k of KEYS) await ask(k, storedKey(k), getModel(k), [{ r: 'user', text: 'x' }], { max: 700 });
      }
      return performance.now() - t0;
    }));
    const cpu0 = await cpuNow();
    run.push(await page.evaluate(() => new Promise((resolve) => {
      const box = $('msgs');
      let t0 = 0;
      const seen = new MutationObserver(() => {
        if (box.querySelectorAll('.grow .m.b').length === 12) {
          seen.disconnect();
          requestAnimationFrame(() => resolve(performance.now() - t0));
        }
      });
      seen.observe(box, { childList: true });
      $('inp').value = 'מה דעתכם על הצעה חדשה?';
      t0 = performance.now();
      $('send').click();
    })));
    cpu.push((await cpuNow()) - cpu0);
    over.push(run[i] - bare[i]);
  }
  summary('12 bare requests (the answers\' own time)', bare);
  summary('send until the 12th bubble is painted', run, undefined, cpu);
  summary('the run beyond the answers\' own time', over, 200);

  const build = [];
  for (let i = 0; i < RUNS; i++) {
    build.push(await page.evaluate(() => {
      const t0 = performance.now();
      buildStickers();
      return performance.now() - t0;
    }));
  }
  summary('buildStickers (24 stickers on 160 x 160 canvases)', build, 100);
}).catch((e) => { console.error(e); process.exit(1); });
