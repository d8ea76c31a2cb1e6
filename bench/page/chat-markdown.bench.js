// Rich answers in Markdown: parseParts plus renderRich of a 1 MB answer of mixed Markdown,
// formulas and fenced code (goal: at most 50 ms), and opening a chat of 2,000 messages whose
// answers hold tables, lists, formulas and code (goal: at most 250 ms until painted).
//   bash scripts/in-netns.sh node bench/page/chat-markdown.bench.js
const { withApp, summary, timeAnswer, timeOpen } = require('./chat-bench-lib');

const RUNS = 10;
const MESSAGES = 2000;
const FENCE = '```';

// One section of a mixed answer, about 430 characters: heading, paragraph with emphasis, code and a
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
  const r = await timeAnswer(page, cpuNow, RUNS);
  summary('parseParts + renderRich (1 MB Markdown)', r.both, 50);
  summary('the same, until what shows is built and painted', r.painted, 50, r.cpu);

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
  const o = await timeOpen(page, cpuNow, { runs: RUNS, count: MESSAGES, id: 'gpt', other: 'claude' });
  summary('openChat of 2,000 Markdown messages, painted', o.painted, 250, o.cpu);
}).catch((e) => { console.error(e); process.exit(1); });
