// Opening a chat whose stored history holds 2,000 messages, a third of them answers with code
// boxes, until the last bubble is on screen (goal: at most 250 ms).
//   bash scripts/in-netns.sh node bench/page/chat-open.bench.js
const { withApp, summary, timeOpen } = require('./chat-bench-lib');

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

  const r = await timeOpen(page, cpuNow, { runs: RUNS, count: MESSAGES, id: 'gpt', other: 'claude' });
  summary('openChat (render + layout, synchronous)', r.sync);
  summary('openChat until the last bubble is painted', r.painted, 250, r.cpu);
}).catch((e) => { console.error(e); process.exit(1); });
