// The pages' Content-Security-Policy: each served document carries its own, its one script is
// allowed by the hash of the script it is served with, connections and frames go only to the
// configured origins, and whatever else a page tries (an injected inline script or handler,
// eval, a request, an image or a frame elsewhere) is blocked and reported. The answer preview
// still runs an answer's own scripts, in its sandbox, and its document is sandboxed on its own.
const crypto = require('crypto');
const { test, expect, APP } = require('./harness');

// The header's directives: name → list of sources.
function directives(header) {
  return new Map(header.split(';').map((d) => d.trim().split(/\s+/)).map(([name, ...sources]) => [name, sources]));
}

// The hash source of the text of the first <tag> element of a served document.
function hashOf(body, tag) {
  const start = body.indexOf(`<${tag}>`) + tag.length + 2;
  const text = body.slice(start, body.indexOf(`</${tag}>`, start));
  return `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}

async function served(request, path) {
  const res = await request.get(APP + path);
  expect(res.status()).toBe(200);
  return { body: await res.text(), policy: directives(res.headers()['content-security-policy']) };
}

test('each document carries its policy; the hashes are those of the script and style it is served with', async ({ page, request }) => {
  const s = await page.evaluate(() => SETTINGS);
  const logos = [s.newsKoreLogo, s.newsGizraLogo, s.newsHmLogo, s.newsEmessLogo, s.newsCatLogo];

  const index = await served(request, '');
  expect(Object.fromEntries(index.policy)).toEqual({
    'default-src': ["'none'"],
    'script-src': [hashOf(index.body, 'script'), `${s.googleAccounts}/gsi/client`],
    'style-src': ["'unsafe-inline'", `${s.googleAccounts}/gsi/style`],
    'img-src': ["'self'", 'data:', ...logos, `${s.faviconService}/s2/favicons`, s.faviconImages],
    'connect-src': ["'self'", s.geminiApi, s.anthropicApi, s.openaiApi, s.xaiApi, `${s.googleAccounts}/gsi/`,
      s.googleUserInfo, s.gmailApi],
    'frame-src': ["'self'", s.forumSite, `${s.googleAccounts}/gsi/`],
    'base-uri': ["'none'"],
    'form-action': ["'none'"],
    'frame-ancestors': ["'none'"],
  });
  const head = await request.head(APP);
  expect(directives(head.headers()['content-security-policy'])).toEqual(index.policy);

  const news = await served(request, 'news.html');
  expect(Object.fromEntries(news.policy)).toEqual({
    'default-src': ["'none'"],
    'script-src': [hashOf(news.body, 'script')],
    'style-src': [hashOf(news.body, 'style')],
    'img-src': ['data:', ...logos],
    'media-src': ['https:'],
    'connect-src': ["'self'"],
    'frame-src': [`${s.videoPlayer}/embed/`],
    'base-uri': ["'none'"],
    'form-action': ["'none'"],
    'frame-ancestors': ["'self'"],
  });

  const preview = await served(request, 'preview.html');
  expect(Object.fromEntries(preview.policy)).toEqual({
    sandbox: ['allow-scripts', 'allow-forms', 'allow-modals', 'allow-popups'],
    'frame-ancestors': ["'self'"],
  });
});

test('an injected script or handler, eval, and a request, image or frame elsewhere are blocked and reported', async ({ page, policyViolations }) => {
  const out = await page.evaluate(async () => {
    const seen = [];
    document.addEventListener('securitypolicyviolation', (e) => seen.push([e.effectiveDirective, e.blockedURI]));
    const script = document.createElement('script');
    script.textContent = 'window.__ran = "inline"';
    document.body.append(script);
    const handler = document.createElement('button');
    handler.setAttribute('onclick', 'window.__ran = "handler"');
    handler.click();
    // In a task of the page's own: code the test runner evaluates may compile strings.
    const evaluated = await new Promise((resolve) => setTimeout(() => {
      try {
        resolve(eval('"eval"'));
      } catch (e) {
        resolve(e.name);
      }
    }, 0));
    let fetched;
    try {
      await fetch('https://elsewhere.example/data');
      fetched = 'answered';
    } catch (e) {
      fetched = e.name;
    }
    const img = document.createElement('img');
    const image = new Promise((resolve) => { img.onload = () => resolve('loaded'); img.onerror = () => resolve('error'); });
    img.src = 'https://elsewhere.example/pixel.png';
    const frame = document.createElement('iframe');
    frame.src = 'https://elsewhere.example/page';
    document.body.append(frame);
    const imageResult = await image;
    for (let i = 0; i < 50 && seen.length < 6; i++) await new Promise((r) => setTimeout(r, 20));
    frame.remove();
    return { ran: window.__ran || null, evaluated, fetched, image: imageResult, seen };
  });
  expect(out).toEqual({
    ran: null,
    evaluated: 'EvalError',
    fetched: 'TypeError',
    image: 'error',
    seen: [
      ['script-src-elem', 'inline'],
      ['script-src-attr', 'inline'],
      ['script-src', 'eval'],
      ['connect-src', 'https://elsewhere.example/data'],
      ['img-src', 'https://elsewhere.example/pixel.png'],
      ['frame-src', 'https://elsewhere.example'],
    ],
  });
  await expect.poll(() => policyViolations.length).toBe(6);
  policyViolations.length = 0;
});

test('the preview runs an answer\'s own scripts, handlers and eval, sandboxed and under no app policy', async ({ page, pageErrors }) => {
  await page.evaluate(() => {
    $('setup').close();
    openChat('gpt');
  });
  const html = `<!DOCTYPE html><html><head><title>Live</title></head>
    <body onload="document.getElementById('load').textContent = 'onload'">
    <p id="inline"></p><p id="load"></p><p id="eval"></p><p id="origin"></p>
    <script>
      document.getElementById('inline').textContent = 'inline';
      document.getElementById('eval').textContent = eval('"ev" + "al"');
      document.getElementById('origin').textContent = String(self.origin);
    </script></body></html>`;
  await page.evaluate((h) => openPreview(h), html);
  const frame = page.frameLocator('#pframe');
  await expect(frame.locator('#inline')).toHaveText('inline');
  await expect(frame.locator('#load')).toHaveText('onload');
  await expect(frame.locator('#eval')).toHaveText('eval');
  await expect(frame.locator('#origin')).toHaveText('null');
  await expect(page.locator('#ptitle')).toHaveText('Live');

  // A second answer replaces the first; closing leaves the frame empty.
  await page.evaluate(() => openPreview('<p id="second">two</p>'));
  await expect(frame.locator('#second')).toHaveText('two');
  await expect(frame.locator('#inline')).toHaveCount(0);
  await page.locator('#pclose').click();
  await expect(page.locator('#prevw')).toBeHidden();
  expect(await page.locator('#pframe').getAttribute('src')).toBe('about:blank');
  expect(pageErrors).toEqual([]);
});

test('preview.html opened on its own is sandboxed and writes nothing it is sent', async ({ page }) => {
  await page.goto(APP + 'preview.html');
  const out = await page.evaluate(async () => {
    window.postMessage('<p id="planted">x</p>', '*');
    await new Promise((r) => setTimeout(r, 200));
    let storage;
    try {
      storage = typeof localStorage.getItem('k_gpt');
    } catch (e) {
      storage = e.name;
    }
    return { origin: self.origin, planted: !!document.getElementById('planted'), storage };
  });
  expect(out).toEqual({ origin: 'null', planted: false, storage: 'SecurityError' });
});
