// The binary manifest written in the real page: sizes, chunk layout, string pool order, the
// element tree with its sorted typed attributes, shared and non-BMP labels, and aapt's reading.
const fs = require('fs');
const path = require('path');
const { test, expect } = require('./harness');
const { readAxml, NONE } = require('../apk/axml');
const { tempDir, run } = require('../apk/tools');

const PKG = 'ai.bot.app0123abcd';
const NS = 'http://schemas.android.com/apk/res/android';

const axml = async (page, pkg, label) =>
  readAxml(Buffer.from(await page.evaluate(([p, l]) => apkB64e(apkAxml(p, l)), [pkg, label]), 'base64'));

const POOL = ['label', 'name', 'exported', 'configChanges', 'minSdkVersion', 'versionCode', 'versionName',
  'targetSdkVersion', 'usesCleartextTraffic', NS, 'android', 'manifest', '1.0', PKG, 'package', 'uses-sdk',
  'uses-permission', 'android.permission.INTERNET', 'application', 'אפליקציה', 'activity',
  'app.web.MainActivity', 'intent-filter', 'action', 'android.intent.action.MAIN', 'category',
  'android.intent.category.LAUNCHER'];

test('sizes: 1,820 bytes for the default label, 976 + (828 + 2L) rounded up to 4 for new labels', async ({ page }) => {
  const sizes = await page.evaluate(() => {
    const out = { def: apkAxml('ai.bot.app0123abcd', 'אפליקציה').length, byL: [] };
    for (let l = 1; l <= 30; l++) out.byL.push(apkAxml('ai.bot.app0123abcd', 'ש'.repeat(l)).length);
    return out;
  });
  expect(sizes.def).toBe(1820);
  expect(sizes.byL[0]).toBe(1808);
  expect(sizes.byL[29]).toBe(1864);
  sizes.byL.forEach((size, i) => expect(size).toBe(976 + ((828 + 2 * (i + 1) + 3) & ~3)));
});

test('every chunk\'s size is its length, in the fixed order', async ({ page }) => {
  for (const label of ['אפליקציה', 'x', 'ab', 'abc']) {
    const m = await axml(page, PKG, label);
    expect(m.type).toBe(0x0003);
    expect(m.headerSize).toBe(8);
    const total = m.chunks.reduce((n, c) => n + c.size, 8);
    expect(m.size).toBe(total);
    const pool = m.chunks[0];
    expect(pool.type).toBe(0x0001);
    expect(pool.size % 4).toBe(0);
    expect(m.chunks.map((c) => c.type)).toEqual([0x0001, 0x0180, 0x0100,
      0x0102, 0x0102, 0x0103, 0x0102, 0x0103, 0x0102, 0x0102, 0x0102, 0x0102, 0x0103, 0x0102, 0x0103,
      0x0103, 0x0103, 0x0103, 0x0103, 0x0101]);
    for (const c of m.chunks.slice(2)) expect(c.headerSize).toBe(16);
  }
});

test('the string pool, resource map and namespace chunks', async ({ page }) => {
  const m = await axml(page, PKG, 'אפליקציה');
  expect(m.pool).toEqual(POOL);
  expect(m.chunks[0].size).toBe(980);
  const p = m.poolChunk;
  expect([p.count, p.styles, p.flags, p.stringsStart, p.stylesStart]).toEqual([27, 0, 0, 28 + 4 * 27, 0]);
  let offset = 0;
  p.units.forEach((u, i) => {
    expect(p.offsets[i]).toBe(offset);
    offset += 4 + 2 * u.length;
  });
  expect(m.resourceIds).toEqual([0x01010001, 0x01010003, 0x01010010, 0x0101001f, 0x0101020c, 0x0101021b,
    0x0101021c, 0x01010270, 0x010104ec]);
  expect(m.chunks[1]).toMatchObject({ headerSize: 8, size: 44 });
  expect(m.namespaces).toEqual([
    { type: 0x0100, line: 1, comment: NONE, prefix: 10, uri: 9 },
    { type: 0x0101, line: 1, comment: NONE, prefix: 10, uri: 9 },
  ]);
});

test('the element tree with sorted, typed attributes', async ({ page }) => {
  const m = await axml(page, PKG, 'אפליקציה');
  const S = 0x03, I = 0x10, X = 0x11, B = 0x12;
  const idx = (s) => POOL.indexOf(s);
  const str = (name, value) => ({ ns: 9, name, raw: idx(value), valueSize: 8, dataType: S, data: idx(value) });
  const num = (name, type, data) => ({ ns: 9, name, raw: NONE, valueSize: 8, dataType: type, data });
  const strip = (e) => (e.start
    ? { start: e.start, ns: e.ns, line: e.line, attrStart: e.attrStart, attrSize: e.attrSize,
      attrs: e.attrs.map(({ nameIndex, ...a }) => a) }
    : e);
  expect(m.events.map(strip)).toEqual([
    { start: 'manifest', ns: NONE, line: 1, attrStart: 20, attrSize: 20, attrs: [
      num('versionCode', I, 1), str('versionName', '1.0'),
      { ns: NONE, name: 'package', raw: idx(PKG), valueSize: 8, dataType: S, data: idx(PKG) }] },
    { start: 'uses-sdk', ns: NONE, line: 1, attrStart: 20, attrSize: 20, attrs: [
      num('minSdkVersion', I, 21), num('targetSdkVersion', I, 28)] },
    { end: 'uses-sdk', ns: NONE },
    { start: 'uses-permission', ns: NONE, line: 1, attrStart: 20, attrSize: 20, attrs: [
      str('name', 'android.permission.INTERNET')] },
    { end: 'uses-permission', ns: NONE },
    { start: 'application', ns: NONE, line: 1, attrStart: 20, attrSize: 20, attrs: [
      str('label', 'אפליקציה'), num('usesCleartextTraffic', B, NONE)] },
    { start: 'activity', ns: NONE, line: 1, attrStart: 20, attrSize: 20, attrs: [
      str('name', 'app.web.MainActivity'), num('exported', B, NONE), num('configChanges', X, 0x4a0)] },
    { start: 'intent-filter', ns: NONE, line: 1, attrStart: 20, attrSize: 20, attrs: [] },
    { start: 'action', ns: NONE, line: 1, attrStart: 20, attrSize: 20, attrs: [
      str('name', 'android.intent.action.MAIN')] },
    { end: 'action', ns: NONE },
    { start: 'category', ns: NONE, line: 1, attrStart: 20, attrSize: 20, attrs: [
      str('name', 'android.intent.category.LAUNCHER')] },
    { end: 'category', ns: NONE },
    { end: 'intent-filter', ns: NONE }, { end: 'activity', ns: NONE }, { end: 'application', ns: NONE },
    { end: 'manifest', ns: NONE },
  ]);
  // "package" has no resource id: its name index lies beyond the resource map.
  expect(m.events[0].attrs[2].nameIndex).toBeGreaterThanOrEqual(m.resourceIds.length);
});

test('a label already in the pool shares its entry', async ({ page }) => {
  for (const [label, index] of [['manifest', 11], ['android', 10], ['label', 0], [PKG, 13]]) {
    const m = await axml(page, PKG, label);
    expect(m.pool.length).toBe(26);
    const attr = m.events.find((e) => e.start === 'application').attrs[0];
    expect([attr.name, attr.raw, attr.data]).toEqual(['label', index, index]);
    expect(m.pool[index]).toBe(label);
  }
});

test('a label outside the Basic Multilingual Plane is written as surrogate pairs', async ({ page }) => {
  const label = 'אפ😀🚀';
  const m = await axml(page, PKG, label);
  const units = m.poolChunk.units[m.pool.indexOf(label)];
  expect(units).toEqual([0x05d0, 0x05e4, 0xd83d, 0xde00, 0xd83d, 0xde80]);
  expect(m.size).toBe(976 + ((828 + 2 * 6 + 3) & ~3));
});

test('aapt reads the manifest with every attribute\'s resource id, in ascending order', async ({ page }) => {
  const zip = Buffer.from(await page.evaluate(() =>
    apkB64e(apkZip([{ name: 'AndroidManifest.xml', data: apkAxml('ai.bot.app0123abcd', 'אפליקציה') }]))), 'base64');
  const file = path.join(tempDir(), 'm.zip');
  fs.writeFileSync(file, zip);
  const r = run('aapt', ['dump', 'xmltree', file, 'AndroidManifest.xml']);
  expect(r.status).toBe(0);
  const attrs = r.stdout.split('\n').filter((l) => /^\s+A: /.test(l)).map((l) => l.trim());
  expect(attrs).toEqual([
    'A: android:versionCode(0x0101021b)=(type 0x10)0x1',
    'A: android:versionName(0x0101021c)="1.0" (Raw: "1.0")',
    'A: package="ai.bot.app0123abcd" (Raw: "ai.bot.app0123abcd")',
    'A: android:minSdkVersion(0x0101020c)=(type 0x10)0x15',
    'A: android:targetSdkVersion(0x01010270)=(type 0x10)0x1c',
    'A: android:name(0x01010003)="android.permission.INTERNET" (Raw: "android.permission.INTERNET")',
    'A: android:label(0x01010001)="אפליקציה" (Raw: "אפליקציה")',
    'A: android:usesCleartextTraffic(0x010104ec)=(type 0x12)0xffffffff',
    'A: android:name(0x01010003)="app.web.MainActivity" (Raw: "app.web.MainActivity")',
    'A: android:exported(0x01010010)=(type 0x12)0xffffffff',
    'A: android:configChanges(0x0101001f)=(type 0x11)0x4a0',
    'A: android:name(0x01010003)="android.intent.action.MAIN" (Raw: "android.intent.action.MAIN")',
    'A: android:name(0x01010003)="android.intent.category.LAUNCHER" (Raw: "android.intent.category.LAUNCHER")',
  ]);
  expect(r.stdout).toMatch(/^N: android=http:\/\/schemas\.android\.com\/apk\/res\/android\n/);
});
