// Markdown in bot answers: the node structure built from the parser's tokens (nesting, lists,
// tables, code spans, links, escapes, breaks, tasks, pictures, formulas) with each block's
// direction, and hostile answers that must neither run script nor load anything.
const { test, expect } = require('./harness');

test.beforeEach(async ({ page }) => {
  await page.evaluate(async () => {
    if ($('setup').open) $('setup').close();
    await saveKey('gpt', 'sk-markdown');
    openChat('gpt');
  });
});

// Renders `text` as a bot answer and describes its Markdown blocks in a compact markup: tag
// names, a block's computed direction after a colon, the attributes that matter, text as text.
// A formula reads <MATH> (displayed: <MATHD>), a code box <CODE label>code</CODE>.
async function shapeOf(page, text) {
  return page.evaluate((t) => {
    const b = bubble({ r: 'bot', text: t, t: 0 });
    const BLOCKS = new Set(['P', 'H1', 'H2', 'H3', 'UL', 'OL', 'LI', 'BLOCKQUOTE', 'TABLE', 'TH', 'TD']);
    const ATTRS = ['href', 'target', 'rel', 'start', 'type', 'checked', 'class', 'title'];
    const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
    function shape(n) {
      if (n.nodeType === 3) return esc(n.data);
      if (n.tagName === 'WBR') return '';
      if (n.classList.contains('code')) {
        return `<CODE ${n.querySelector('.ch b').textContent}>${esc(n.querySelector('pre').textContent)}</CODE>`;
      }
      if (n.classList.contains('math')) return n.classList.contains('mathd') ? '<MATHD>' : '<MATH>';
      const tag = n.tagName.toLowerCase();
      let open = tag;
      if (BLOCKS.has(n.tagName)) open += ':' + getComputedStyle(n).direction;
      else if (n.hasAttribute('dir')) open += ' dir=' + n.getAttribute('dir');
      for (const a of ATTRS) if (n.hasAttribute(a)) open += ` ${a}=${n.getAttribute(a)}`;
      if (tag === 'input') open += n.checked ? ' on' : ' off';
      if (tag === 'br' || tag === 'hr' || tag === 'input') return `<${open}>`;
      return `<${open}>${[...n.childNodes].map(shape).join('')}</${tag}>`;
    }
    return [...b.querySelectorAll(':scope > .md')].map((md) => [...md.childNodes].map(shape).join('')).join('|');
  }, text);
}

const OUT = 'target=_blank rel=noopener noreferrer';

const CASES = [
  ['emphasis nests', '**bold _both_** and *one*',
    '<p:ltr><strong>bold <em>both</em></strong> and <em>one</em></p>'],
  ['strikethrough', '~~old~~ new', '<p:ltr><s>old</s> new</p>'],
  ['headings take their own direction', '# כותרת\n\n## Title',
    '<h1:rtl>כותרת</h1><h2:ltr>Title</h2>'],
  ['Hebrew and English paragraphs, each in its direction', 'שלום לכולם\n\nHello all\n\n123 אחרי המספר',
    '<p:rtl>שלום לכולם</p><p:ltr>Hello all</p><p:rtl>123 אחרי המספר</p>'],
  ['a nested list; items take their own direction', '- one\n- שתיים\n  1. inner',
    '<ul:ltr><li:ltr>one</li><li:rtl>שתיים<ol:ltr><li:ltr>inner</li></ol></li></ul>'],
  ['an ordered list keeps its start', '3. x\n4. y', '<ol:ltr start=3><li:ltr>x</li><li:ltr>y</li></ol>'],
  ['a loose list holds paragraphs', '- a\n\n- b', '<ul:ltr><li:ltr><p:ltr>a</p></li><li:ltr><p:ltr>b</p></li></ul>'],
  ['task list items', '- [x] done\n- [ ] open\n- [y] not a task',
    '<ul:ltr><li:ltr class=task><input type=checkbox on>done</li><li:ltr class=task><input type=checkbox off>open</li><li:ltr>[y] not a task</li></ul>'],
  ['a table with its alignment; a Hebrew table reads right to left',
    '| שם | ערך |\n|:-|-:|\n| א | 1 |',
    '<table:rtl><thead><tr><th:rtl>שם</th><th:rtl>ערך</th></tr></thead><tbody><tr><td:rtl>א</td><td:ltr>1</td></tr></tbody></table>'],
  ['a quote holds its blocks', '> quoted\n> שורה',
    '<blockquote:ltr><p:ltr>quoted<br>שורה</p></blockquote>'],
  ['code spans are text read left to right', 'use `a<b> & c` here',
    '<p:ltr>use <code dir=ltr>a&lt;b&gt; &amp; c</code> here</p>'],
  ['links lead outside', '[site](https://a.example/x "T") and <https://b.example>',
    `<p:ltr><a dir=auto href=https://a.example/x ${OUT} title=T>site</a> and <a dir=ltr href=https://b.example/ ${OUT}>https://b.example</a></p>`],
  ['addresses in text become links, without the closing period', 'ראה https://a.example/p?q=1.',
    `<p:rtl>ראה <a dir=ltr href=https://a.example/p?q=1 ${OUT}>https://a.example/p?q=1</a>.</p>`],
  ['an address starting with "www." is a link over https; bare names stay text',
    'בקרו ב-www.a.example/p, (www.b.example) או main.py',
    `<p:rtl>בקרו ב-<a dir=ltr href=https://www.a.example/p ${OUT}>www.a.example/p</a>, (<a dir=ltr href=https://www.b.example/ ${OUT}>www.b.example</a>) או main.py</p>`],
  ['a picture is a link, never an image', '![the logo](https://a.example/l.png)',
    `<p:ltr><a dir=auto href=https://a.example/l.png ${OUT} class=pic>the logo</a></p>`],
  ['escapes and entities are text', '\\*not em\\* 1\\. &lt;b&gt; &amp; &copy;',
    '<p:ltr>*not em* 1. &lt;b&gt; &amp; ©</p>'],
  ['raw HTML is shown as text', '<b>x</b> <i onclick="y">z</i>',
    '<p:ltr>&lt;b&gt;x&lt;/b&gt; &lt;i onclick="y"&gt;z&lt;/i&gt;</p>'],
  ['hard breaks, and line breaks as written', 'a  \nb\\\nc\nd', '<p:ltr>a<br>b<br>c<br>d</p>'],
  ['a rule between blocks', 'a\n\n---\n\nb', '<p:ltr>a</p><hr><p:ltr>b</p>'],
  ['formulas in the four delimiters', '$x^2$ and \\(y\\)\n\n$$\\frac{1}{2}$$\n\n\\[ z \\]',
    '<p:ltr><MATH> and <MATH></p><MATHD><MATHD>'],
  ['prices are not formulas', 'costs $5 and $10, or \\$x\\$',
    '<p:ltr>costs $5 and $10, or $x$</p>'],
  ['a formula that does not parse stays as its source', '$\\frac{1}{$ ok',
    '<p:ltr><span dir=ltr class=mathsrc>$\\frac{1}{$</span> ok</p>'],
  ['a tilde fence inside the text is a code box', 'טקסט\n\n~~~py\nprint(1)\n~~~',
    '<p:rtl>טקסט</p><CODE PY>print(1)</CODE>'],
];

test.describe('Markdown structure', () => {
  test('the table of inputs and their blocks', async ({ page, pageErrors }) => {
    for (const [name, text, want] of CASES) expect.soft(await shapeOf(page, text), name).toBe(want);
    expect(pageErrors).toEqual([]);
  });

  test('user messages stay plain text', async ({ page }) => {
    const r = await page.evaluate(() => {
      const b = bubble({ r: 'user', text: '**not bold** $x$', t: 0, att: null });
      return { text: b.firstChild.textContent, tags: b.querySelectorAll('strong, math, .md').length };
    });
    expect(r).toEqual({ text: '**not bold** $x$', tags: 0 });
  });

  test('code boxes from fences keep their buttons and the text between them is Markdown', async ({ page }) => {
    const fence = '```';
    const shape = await shapeOf(page, `**לפני**\n${fence}html\n<title>T</title>\n${fence}\n- after`);
    expect(shape).toBe('<p:rtl><strong>לפני</strong></p>|<ul:ltr><li:ltr>after</li></ul>');
    await expect(page.locator('#msgs .m.b').last().locator('.code .ch button'))
      .toHaveText(['העתק', 'תצוגה', 'הורד HTML']);
  });
});

// ----------------------------------------------------------------------------------------------
// Hostile answers
// ----------------------------------------------------------------------------------------------

const deep = (open, close, n) => open.repeat(n) + 'x' + close.repeat(n);

const HOSTILE = [
  '[a](javascript:window.__pwned=1)',
  '[a](JaVaScRiPt:window.__pwned=1)',
  '[a](javascript&#58;window.__pwned=1)',
  '[a](&#x6A;avascript:window.__pwned=1)',
  '[a](data:text/html;base64,PHNjcmlwdD53aW5kb3cuX19wd25lZD0xPC9zY3JpcHQ+)',
  '[a](vbscript:msgbox(1))',
  '[a](file:///etc/passwd)',
  '[a](//tracker.example/x)',
  '<javascript:window.__pwned=1>',
  'www.javascript:window.__pwned=1 www.a.example/"onclick="window.__pwned=1',
  '[a]: javascript:window.__pwned=1\n\n[a]',
  '[a](https://a.example" onmouseover="window.__pwned=1)',
  '[a](https://a.example "t\\" onclick=\\"window.__pwned=1")',
  '![a](javascript:window.__pwned=1)',
  '![pixel](https://tracker.example/pixel.gif)',
  '![a](data:image/svg+xml,<svg onload=window.__pwned=1>)',
  '<script>window.__pwned=1</script>',
  '<img src=x onerror="window.__pwned=1">',
  '<svg><script>window.__pwned=1</script></svg>',
  '<svg onload="window.__pwned=1"/>',
  '<math><mtext><table><mglyph><style><img src=x onerror=window.__pwned=1>',
  '<iframe src="javascript:window.__pwned=1"></iframe>',
  '<a href="javascript:window.__pwned=1">x</a>',
  '<details open ontoggle=window.__pwned=1>',
  '<style>body{background:url(https://tracker.example/b)}</style>',
  '<link rel=stylesheet href=https://tracker.example/c.css>',
  '&lt;script&gt;window.__pwned=1&lt;/script&gt; &#x3C;img src=x onerror=window.__pwned=1&#x3E;',
  '$\\href{javascript:window.__pwned=1}{x}$',
  '$\\url{https://tracker.example/u}$',
  '$\\includegraphics{https://tracker.example/i.png}$',
  '$\\style{background:url(https://tracker.example/s)}{x}$ $\\class{x}{y}$ $\\id{x}{y}$',
  '$$\\def\\a{\\a\\a}\\a$$',
  '$\\def\\x{\\x}\\x$',
  '$\\text{<img src=x onerror=window.__pwned=1>}$',
  deep('[', ']', 10000),
  deep('(', ')', 10000),
  deep('*', '*', 10000),
  deep('_', '_', 10000),
  '> '.repeat(10000) + 'x',
  '- '.repeat(5000) + 'x',
  '[a]('.repeat(10000),
  '$'.repeat(10000),
  '\\('.repeat(10000),
  '`'.repeat(10000),
  '$x '.repeat(10000),
  '|' + 'a|'.repeat(3000) + '\n|' + '-|'.repeat(3000),
];

test('hostile answers run no script and load nothing', async ({ page, pageErrors }) => {
  test.setTimeout(180000);
  expect(HOSTILE.length).toBeGreaterThanOrEqual(30);
  const requests = [];
  const dialogs = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('dialog', (d) => { dialogs.push(d.message()); d.dismiss().catch(() => {}); });
  await page.evaluate(() => { window.__pwned = 0; });
  const before = requests.length;
  for (const text of HOSTILE) {
    await page.evaluate((t) => {
      bubble({ r: 'bot', text: t, t: 0 });
      scrollToEnd();
    }, text);
  }
  // Give anything that was going to load or run its chance: two frames and a pause.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 300)))));
  const found = await page.evaluate(() => {
    const msgs = $('msgs');
    const bad = [];
    // Each bubble's menu button carries the app's own icon; everything else came from an answer.
    for (const el of msgs.querySelectorAll('*:not(.bmBtn, .bmBtn *)')) {
      const tag = el.localName;
      if (['script', 'iframe', 'img', 'svg', 'object', 'embed', 'style', 'link', 'form', 'details', 'video', 'audio', 'image'].includes(tag)) bad.push(tag);
      if (tag === 'input' && !(el.type === 'checkbox' && el.disabled)) bad.push('input');
      for (const a of el.attributes) {
        if (/^on/i.test(a.name)) bad.push(tag + '@' + a.name);
        if (a.name === 'style' && /url\(/i.test(a.value)) bad.push(tag + '@style');
        if ((a.name === 'href' || a.name === 'src') && !(tag === 'a' && /^https?:\/\//.test(a.value))) bad.push(tag + '@' + a.name + '=' + a.value);
      }
    }
    return { pwned: window.__pwned, bad, bubbles: msgs.querySelectorAll('.m.b').length };
  });
  expect(found).toEqual({ pwned: 0, bad: [], bubbles: HOSTILE.length });
  expect(dialogs).toEqual([]);
  expect(requests.slice(before)).toEqual([]);
  expect(pageErrors).toEqual([]);
});
