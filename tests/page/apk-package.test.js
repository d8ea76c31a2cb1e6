// Whole packages built in the real page, saved and checked by Android's and OpenSSL's own tools:
// signature, badging, archive layout, digest lines, determinism, the viewport and title rules.
const zlib = require('zlib');
const { test, expect, useTestIdentity } = require('./harness');
const { inspectPackage, readZip, parseManifest, sha256, makeIdentity } = require('../apk/tools');
const { readAxml } = require('../apk/axml');

test.beforeEach(({ page }) => useTestIdentity(page));

const HTML = '<!doctype html><html><head><title>Snake: Game</title></head><body><canvas></canvas></body></html>';
const META = '<meta name="viewport" content="width=device-width,initial-scale=1">';
const ENTRIES = ['META-INF/MANIFEST.MF', 'META-INF/CERT.SF', 'META-INF/CERT.RSA', 'AndroidManifest.xml',
  'classes.dex', 'assets/index.html'];

const build = async (page, html, title) =>
  Buffer.from(await page.evaluate(([h, t]) => apkB64e(buildApk(h, t)), [html, title]), 'base64');

const packageName = (label) => 'ai.bot.app' + sha256(Buffer.from(label, 'utf8')).subarray(0, 4).toString('hex');

// The package attribute and label of a package's compiled manifest.
function manifestOf(apk) {
  const m = readAxml(readZip(apk).find((e) => e.name === 'AndroidManifest.xml').data);
  const attr = (el, name) => m.events.find((e) => e.start === el).attrs.find((a) => a.name === name);
  return { pkg: m.pool[attr('manifest', 'package').raw], label: m.pool[attr('application', 'label').raw] };
}

test('a built package verifies with apksigner (v1 only), aapt, unzip and openssl cms', async ({ page }) => {
  const apk = await build(page, HTML, 'Snake: Game');
  const r = inspectPackage(apk);
  const cert = Buffer.from(await page.evaluate(() => APK_C.cert), 'base64');

  expect(r.apksigner.status, r.apksigner.stderr).toBe(0);
  expect(r.apksigner.stdout).toContain('Verifies\n');
  expect(r.apksigner.stdout).toContain('Verified using v1 scheme (JAR signing): true');
  expect(r.apksigner.stdout).toContain('Verified using v2 scheme (APK Signature Scheme v2): false');
  expect(r.apksigner.stdout).toContain('Number of signers: 1');
  expect(r.apksigner.stdout).toContain('Signer #1 certificate DN: CN=DO Ved');
  expect(r.apksigner.stdout).toContain(`Signer #1 certificate SHA-256 digest: ${sha256(cert).toString('hex')}`);
  expect(r.apksigner.stdout).toContain('Signer #1 key size (bits): 2048');

  expect(r.badging.status, r.badging.stderr).toBe(0);
  expect(r.badging.stdout).toContain(`package: name='${packageName('Snake: Game')}' versionCode='1' versionName='1.0'`);
  expect(r.badging.stdout).toContain("sdkVersion:'21'");
  expect(r.badging.stdout).toContain("targetSdkVersion:'28'");
  expect(r.badging.stdout).toContain("uses-permission: name='android.permission.INTERNET'");
  expect(r.badging.stdout).toContain("launchable-activity: name='app.web.MainActivity'");
  expect(r.xmltree.stdout).toContain('A: android:label(0x01010001)="Snake: Game" (Raw: "Snake: Game")');

  expect(r.unzip.status).toBe(0);
  expect(r.unzip.stdout).toContain('No errors detected');
  expect(r.cms.status, r.cms.stderr).toBe(0);
  expect(r.cms.stderr).toContain('Verification successful');
});

test('the archive: six stored entries in order, dated 2026-01-01 00:00, UTF-8 names, true CRCs', async ({ page }) => {
  const apk = await build(page, HTML, 'Snake: Game');
  const entries = readZip(apk);
  expect(entries.map((e) => e.name)).toEqual(ENTRIES);
  let offset = 0;
  for (const e of entries) {
    expect(e).toMatchObject({ signature: 0x02014b50, madeBy: 20, needed: 20, flags: 0x0800, method: 0,
      time: 0, date: 0x5c21, extra: 0, comment: 0, offset });
    expect(e.local).toMatchObject({ signature: 0x04034b50, needed: 20, flags: 0x0800, method: 0, time: 0,
      date: 0x5c21, crc: e.crc, size: e.data.length, name: e.name });
    expect(e.crc).toBe(zlib.crc32(e.data));
    offset += 30 + Buffer.byteLength(e.name) + e.data.length;
  }
  const end = apk.subarray(apk.length - 22);
  expect(end.readUInt16LE(8)).toBe(6);
  expect(end.readUInt16LE(10)).toBe(6);
  expect(end.readUInt32LE(16)).toBe(offset);
  expect(end.readUInt32LE(12)).toBe(apk.length - 22 - offset);
  expect(end.readUInt16LE(20)).toBe(0);
  expect(entries.map((e) => e.data.length).slice(0, 3)).toEqual([308, 380, 1092]);
  const listing = inspectPackage(apk).unzip.stdout;
  expect(listing.match(/testing: .* OK/g)).toHaveLength(6);
});

test('every digest line of MANIFEST.MF and CERT.SF matches, and no line is longer than 69 bytes', async ({ page }) => {
  const apk = await build(page, HTML, 'Snake: Game');
  const files = Object.fromEntries(readZip(apk).map((e) => [e.name, e.data]));
  const b64 = (bytes) => sha256(bytes).toString('base64');
  const section = (name, data) => `Name: ${name}\r\nSHA-256-Digest: ${b64(data)}\r\n\r\n`;
  const content = ENTRIES.slice(3);
  const mf = 'Manifest-Version: 1.0\r\nCreated-By: DO Ved\r\n\r\n'
    + content.map((n) => section(n, files[n])).join('');
  expect(files['META-INF/MANIFEST.MF'].toString('utf8')).toBe(mf);
  const sf = 'Signature-Version: 1.0\r\nCreated-By: DO Ved\r\n'
    + `SHA-256-Digest-Manifest: ${b64(Buffer.from(mf))}\r\n\r\n`
    + content.map((n) => section(n, Buffer.from(section(n, files[n])))).join('');
  expect(files['META-INF/CERT.SF'].toString('utf8')).toBe(sf);
  for (const text of [mf, sf]) {
    for (const line of text.split('\r\n')) expect(Buffer.byteLength(line)).toBeLessThanOrEqual(69);
  }
  const parsed = parseManifest(files['META-INF/CERT.SF'].toString('utf8'));
  expect(Object.keys(parsed.main)).toEqual(['Signature-Version', 'Created-By', 'SHA-256-Digest-Manifest']);
  expect(parsed.sections.map((s) => s.Name)).toEqual(content);
});

test('identical input gives identical bytes; the same cut title gives the same package name', async ({ page }) => {
  const a = await build(page, HTML, 'Snake: Game');
  const b = await build(page, HTML, 'Snake: Game');
  expect(a.equals(b)).toBe(true);
  const long = 'A title that runs on well past thirty units';
  const c = manifestOf(await build(page, '<p>one</p>', long));
  const d = manifestOf(await build(page, '<p>two</p>', long.slice(0, 30) + ' and more'));
  expect(c.pkg).toBe(d.pkg);
  expect(c.pkg).toBe(packageName(long.slice(0, 30)));
  expect(manifestOf(await build(page, '<p>one</p>', 'Other')).pkg).not.toBe(c.pkg);
});

test('the viewport element is added once, after the first head tag or at the very start', async ({ page }) => {
  // The rule as two regular expressions; the builder must agree with it on every case.
  const rule = (h) => {
    if (/<meta[^>]+viewport/i.test(h)) return h;
    const m = /<head[^>]*>/i.exec(h);
    return m ? h.slice(0, m.index + m[0].length) + META + h.slice(m.index + m[0].length) : META + h;
  };
  const cases = [
    ['<html><head><meta name="viewport" content="width=500"></head></html>', 'unchanged'],
    ['<META NAME=VIEWPORT CONTENT="x">', 'unchanged'],
    ['<meta charset="utf-8"><meta\nname="viewport">', 'unchanged'],
    ['<meta' + '<meta'.repeat(1000) + ' viewport', 'unchanged'],
    ['<!doctype html><html><head lang="he"><title>T</title></head></html>',
      '<!doctype html><html><head lang="he">' + META + '<title>T</title></head></html>'],
    ['<HTML><HEAD><TITLE>T</TITLE></HEAD></HTML>', '<HTML><HEAD>' + META + '<TITLE>T</TITLE></HEAD></HTML>'],
    ['<body><header>top</header></body>', '<body><header>' + META + 'top</header></body>'],
    ['<!doctype html><p>no head</p>', META + '<!doctype html><p>no head</p>'],
    ['<head><meta charset="utf-8"></head><body>viewport</body>',
      '<head>' + META + '<meta charset="utf-8"></head><body>viewport</body>'],
    ['<meta>viewport', META + '<meta>viewport'],
    ['<head></head><head></head>', '<head>' + META + '</head><head></head>'],
    ['<head', META + '<head'],
    ['<meta' + '<meta'.repeat(1000), META + '<meta' + '<meta'.repeat(1000)],
    ['', META],
  ];
  for (const [html, expected] of cases) {
    const stored = readZip(await build(page, html, 'T')).find((e) => e.name === 'assets/index.html').data;
    const want = expected === 'unchanged' ? html : expected;
    expect(stored.toString('utf8'), html.slice(0, 60)).toBe(want);
    expect(want).toBe(rule(html));
  }
});

test('label and package name: the default title, a cut to 30 units, and a cut inside a surrogate pair', async ({ page }) => {
  const title35 = 'Thirty-five characters long title!!';
  expect(title35).toHaveLength(35);
  const cases = [
    ['', 'אפליקציה'],
    [title35, title35.slice(0, 30)],
    ['x'.repeat(29) + '😀tail', 'x'.repeat(29)],
    ['x'.repeat(28) + '😀tail', 'x'.repeat(28) + '😀'],
    ['///', '///'],
  ];
  for (const [title, label] of cases) {
    const apk = await build(page, '<p>x</p>', title);
    expect(manifestOf(apk)).toEqual({ pkg: packageName(label), label });
    expect(inspectPackage(apk).apksigner.status).toBe(0);
  }
});

test('several megabytes of HTML and HTML with broken surrogates still make verified packages', async ({ page }) => {
  const big = await page.evaluate(() => {
    const html = '<html><head><title>Big</title></head><body>' + 'שלום עולם 😀 '.repeat(400000) + '</body></html>';
    return apkB64e(buildApk(html, 'Big'));
  });
  const apk = Buffer.from(big, 'base64');
  expect(apk.length).toBeGreaterThan(6 << 20);
  const r = inspectPackage(apk);
  expect(r.apksigner.status, r.apksigner.stderr).toBe(0);
  expect(r.unzip.status).toBe(0);
  expect(r.cms.status).toBe(0);

  const broken = Buffer.from(await page.evaluate(() =>
    apkB64e(buildApk('<p>\ud800 lone \udfff halves</p>', 'bad \ud800'))), 'base64');
  const html = readZip(broken).find((e) => e.name === 'assets/index.html').data;
  expect(html.toString('utf8')).toBe(META + '<p>\ufffd lone \ufffd halves</p>');
  const rb = inspectPackage(broken);
  expect(rb.apksigner.status, rb.apksigner.stderr).toBe(0);
  expect(rb.badging.status).toBe(0);
});

test('another identity loaded into the page signs with its own certificate', async ({ page }) => {
  const other = makeIdentity().json;
  const before = await page.evaluate(() => APK_C.cert);
  expect(before).not.toBe(other.cert);
  const apk = Buffer.from(await page.evaluate((id) => {
    apkUseIdentity(id);
    return apkB64e(buildApk('<p>x</p>', 'x'));
  }, other), 'base64');
  const r = inspectPackage(apk);
  expect(r.apksigner.status, r.apksigner.stderr).toBe(0);
  const digest = sha256(Buffer.from(other.cert, 'base64')).toString('hex');
  expect(r.apksigner.stdout).toContain(`Signer #1 certificate SHA-256 digest: ${digest}`);
});
