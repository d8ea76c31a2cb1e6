// Rich answers in Markdown: parseParts plus renderRich of a 1 MB answer of mixed Markdown,
// formulas and fenced code (goal: at most 50 ms), and opening a chat of 2,000 messages whose
// answers hold tables, lists, formulas and code (goal: at most 250 ms until painted).
//   bash scripts/in-netns.sh node bench/page/chat-markdown.bench.js
const { withApp, summary } = require('./chat-bench-lib');

const RUNS = 5;
const MESSAGES = 2000;
const FENCE = '```';

// One section of a mixed answer, about 1.6 KB: heading, paragraph with emphasis, code and a
// link, a list, a small table, inline and displayed formulas, a fenced Python block.
function section(i) {
  return [
    `## חלק ${i}: סיכום`,
    '',
    `זו **פסקה** של הסבר בעברית עם *מעט* English, \`code_${i}\` וקישור ל-[אתר](https://example.org/${i}).`,
    'שורה שנייה של אותה פסקה, עם הנוסחה $a^2 + b^2 = c^2$ בתוכה.',
    '',
    '- פריט ראשון ברשימה',
    '- Second item with ~~old~~ new text',
    '  1. תת-פריט',
    '',
    '| שם | ערך | יחידה |',
    '|:--|--:|:-:|',
    `| מהירות | ${i}.5 | m/s |`,
    '| Mass | 3 | kg |',
    '',
    '$$\\int_0^1 x^2\\,dx = \\frac{1}{3}$$',
    '',
    `${FENCE}python`,
    `def area_${i}(r: float) -> float:`,
    '    return 3.14159 * r ** 2',
    FENCE,
    '',
  ].join('\n');
}

withApp(async (page, cpuNow) => {
  await page.evaluate(async () => { await saveKey('gpt', 'sk-bench'); await saveKey('claude', 'sk-bench'); openChat('gpt'); });
  const answer = [];
  let size = 0;
  for (let i = 0; size < 1_000_000; i++) {
    answer.push(section(i));
    size += answer[answer.length - 1].length;
  }
  const info = await page.evaluate((s) => {
    window.__answer = s.slice(0, 1_000_000);
    const parts = parseParts(window.__answer);
    return { chars: window.__answer.length, code: parts.filter((p) => p.t === 'code').length };
  }, answer.join(''));
  console.log(`answer: ${info.chars} characters, ${info.code} code boxes`);
  const both = [];
  const painted = [];
  const cpu = [];
  for (let i = 0; i < RUNS; i++) {
    const cpu0 = await cpuNow();
    const r = await page.evaluate(() => new Promise((resolve) => {
      const t0 = performance.now();
      const b = document.createElement('div');
      renderRich(b, { r: 'bot', text: window.__answer, t: Date.now() });
      const t1 = performance.now();
      b.className = 'm b first';
      $('msgs').replaceChildren(b);
      b.getBoundingClientRect();
      requestAnimationFrame(() => setTimeout(() => resolve({ both: t1 - t0, painted: performance.now() - t0 }), 0));
    }));
    cpu.push((await cpuNow()) - cpu0);
    both.push(r.both);
    painted.push(r.painted);
  }
  summary('parseParts + renderRich (1 MB Markdown)', both, 50);
  summary('the same, then laid out and painted', painted, undefined, cpu);

  await page.evaluate(({ count, one }) => {
    const h = [];
    for (let i = 0; i < count; i++) {
      const t = Date.now() - (count - i) * 60000;
      if (i % 2 === 0) h.push({ r: 'user', text: `שאלה מספר ${i}: מה ההבדל?`, t, att: null });
      else h.push({ r: 'bot', text: one.replace(/חלק \d+/, `חלק ${i}`), t, apk: false });
    }
    localStorage.setItem('h_gpt', JSON.stringify(h));
  }, { count: MESSAGES, one: section(0) });
  console.log(`history: ${MESSAGES} messages, half of them Markdown answers of ${section(0).length} characters`);
  const open = [];
  const openCpu = [];
  for (let i = 0; i < RUNS; i++) {
    await page.evaluate(() => openChat('claude'));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
    const cpu0 = await cpuNow();
    const r = await page.evaluate(() => new Promise((resolve) => {
      const t0 = performance.now();
      openChat('gpt');
      const box = $('msgs');
      box.lastElementChild.getBoundingClientRect();
      requestAnimationFrame(() => setTimeout(() => resolve({ frame: performance.now() - t0, bubbles: box.querySelectorAll('.m').length }), 0));
    }));
    openCpu.push((await cpuNow()) - cpu0);
    if (r.bubbles !== MESSAGES) throw new Error('not every message was drawn: ' + JSON.stringify(r));
    open.push(r.frame);
  }
  summary('openChat of 2,000 Markdown messages, painted', open, 250, openCpu);
}).catch((e) => { console.error(e); process.exit(1); });
