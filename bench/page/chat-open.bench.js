// Opening a chat whose stored history holds 2,000 messages, a third of them answers with code
// boxes, until the last bubble is on screen (goal: at most 250 ms).
//   bash scripts/in-netns.sh node bench/page/chat-open.bench.js
const { withApp, summary } = require('./chat-bench-lib');

const RUNS = 15;
const MESSAGES = 2000;

withApp(async (page, cpuNow) => {
  await page.evaluate(async (count) => {
    const code = '```js\n' + Array.from({ length: 12 }, (_, i) => `const v${i} = compute(${i}); // step ${i}`).join('\n') + '\n```';
    const h = [];
    for (let i = 0; i < count; i++) {
      const t = Date.now() - (count - i) * 60000;
      if (i % 2 === 0) h.push({ r: 'user', text: `שאלה מספר ${i}: איך כותבים פונקציה שמחשבת את הסכום?`, t, att: null });
      else if (i % 3 === 0 || i % 6 === 1) h.push({ r: 'bot', text: `הנה פתרון ${i}:\n${code}\nבהצלחה!`, t, apk: false });
      else h.push({ r: 'bot', text: `תשובה ${i}: ` + 'זה טקסט רגיל של תשובה עם כמה משפטים. '.repeat(4), t, apk: false });
    }
    localStorage.setItem('h_gpt', JSON.stringify(h));
    await saveKey('gpt', 'sk-bench');
    await saveKey('claude', 'sk-bench');
  }, MESSAGES);
  const withCode = await page.evaluate(() => JSON.parse(localStorage.getItem('h_gpt')).filter((m) => m.text.includes('```')).length);
  console.log(`history: ${MESSAGES} messages, ${withCode} with a code box`);

  const sync = [];
  const onScreen = [];
  const cpu = [];
  for (let i = 0; i < RUNS; i++) {
    await page.evaluate(() => openChat('claude'));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
    const cpu0 = await cpuNow();
    const r = await page.evaluate(() => new Promise((resolve) => {
      const t0 = performance.now();
      openChat('gpt');
      const box = $('msgs');
      const last = box.lastElementChild;
      const a = last.getBoundingClientRect();
      const v = box.getBoundingClientRect();
      const visible = a.bottom <= v.bottom + 1 && a.top >= v.top - 1 && a.height > 0;
      const t1 = performance.now();
      // The frame after the synchronous work is the first one that paints the list.
      requestAnimationFrame(() => setTimeout(() => resolve({ sync: t1 - t0, frame: performance.now() - t0, visible, bubbles: box.querySelectorAll('.m').length }), 0));
    }));
    cpu.push((await cpuNow()) - cpu0);
    if (!r.visible || r.bubbles !== MESSAGES) throw new Error('the last bubble is not on screen: ' + JSON.stringify(r));
    sync.push(r.sync);
    onScreen.push(r.frame);
  }
  summary('openChat (render + layout, synchronous)', sync);
  summary('openChat until the last bubble is painted', onScreen, 250, cpu);
}).catch((e) => { console.error(e); process.exit(1); });
