// parseParts plus renderRich of a 1 MB answer of text and fenced code (goal: at most 50 ms).
//   bash scripts/in-netns.sh node bench/page/chat-rich.bench.js
const { withApp, summary } = require('./chat-bench-lib');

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
  const parse = [];
  const both = [];
  const painted = [];
  const cpu = [];
  for (let i = 0; i < RUNS; i++) {
    const cpu0 = await cpuNow();
    const r = await page.evaluate(() => new Promise((resolve) => {
      const t0 = performance.now();
      parseParts(window.__answer);
      const t1 = performance.now();
      const b = document.createElement('div');
      renderRich(b, { r: 'bot', text: window.__answer, t: Date.now() });
      const t2 = performance.now();
      b.className = 'm b first';
      $('msgs').replaceChildren(b);
      b.getBoundingClientRect();
      requestAnimationFrame(() => setTimeout(() => resolve({ parse: t1 - t0, both: t2 - t0, painted: performance.now() - t0 }), 0));
    }));
    cpu.push((await cpuNow()) - cpu0);
    parse.push(r.parse);
    both.push(r.both);
    painted.push(r.painted);
  }
  summary('parseParts (1 MB)', parse);
  summary('parseParts + renderRich (1 MB)', both, 50);
  summary('the same, then laid out and painted in the list', painted, undefined, cpu);
}).catch((e) => { console.error(e); process.exit(1); });
