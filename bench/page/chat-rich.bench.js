// parseParts plus renderRich of a 1 MB answer of text and fenced code (goal: at most 50 ms).
//   bash scripts/in-netns.sh node bench/page/chat-rich.bench.js
const { withApp, summary, timeAnswer } = require('./chat-bench-lib');

const RUNS = 20;

withApp(async (page, cpuNow) => {
  const info = await page.evaluate(() => {
    const para = 'זו פסקה של הסבר בעברית עם מעט English ומספרים 12345, שנכתבה כדי לדמות תשובה ארוכה. ';
    const code = '```js\n' + Array.from({ length: 30 }, (_, i) => `function f${i}(a, b) { return a * ${i} + b; }`).join('\n') + '\n```\n';
    let s = '';
    while (s.length < 1_000_000) s += para.repeat(6) + '\n\n' + code;
    window.__answer = s.slice(0, 1_000_000);
    return { chars: window.__answer.length, fences: parseParts(window.__answer).filter((p) => p.t === 'code').length };
  });
  console.log(`answer: ${info.chars} characters, ${info.fences} code boxes`);
  const r = await timeAnswer(page, cpuNow, RUNS);
  summary('parseParts (1 MB)', r.parse);
  summary('parseParts + renderRich (1 MB)', r.both, 50);
  summary('the same, until what shows is built and painted', r.painted, undefined, r.cpu);
}).catch((e) => { console.error(e); process.exit(1); });
