// The signing identity the page keeps: made on the first package build (RSA 2048 and a v3
// self-signed certificate) and sealed in the key vault; the same certificate on every later
// build; exported and imported through the key card so that a fresh profile signs with it; an
// identity file made for an older version imported as it is; bad files refused with their
// reason; and no private key in what the host serves or in its binary.
const fs = require('fs');
const path = require('path');
const { test, expect, APP, openApp } = require('./harness');
const { hostBinary } = require('./support/host');
const { ROOT, inspectPackage, makeIdentity, sha256, tempDir } = require('../apk/tools');
const { checkIdentity } = require('../apk/identity-checks');

const FENCE = '```';
const GAME = '<!doctype html><html><head><title>Snake</title></head><body><canvas></canvas></body></html>';
const DONE = 'ה-APK הורד. כדי להתקין: פתח את הקובץ ואשר התקנה ממקור לא מוכר.';
const NEW_IDENTITY = 'נוצרה זהות חתימה חדשה לאפליקציות שלך. כדי לעדכן אותן גם ממחשב אחר, ייצא אותה לקובץ מכרטיס המפתח ושמור אותו במקום בטוח.';
const IMPORTED = 'זהות החתימה יובאה. חבילות חדשות ייחתמו בה.';
const DEX = fs.readFileSync(path.join(ROOT, 'tools', 'dex', 'classes.dex.b64'), 'utf8').trim();

const certDigest = (record) => sha256(Buffer.from(record.cert, 'base64')).toString('hex');
// The note chips of the chat, without its day separators.
const chips = async (page) =>
  (await page.locator('#msgs > .chip').allTextContents()).filter((t) => t !== 'היום');
const storedIdentity = (page) => page.evaluate(() => localStorage.getItem('sign_identity'));

// The gpt chat in deep and APK mode, with an answer holding one HTML page.
async function openApkChat(page) {
  await page.evaluate(async (text) => {
    $('setup').close();
    await saveKey('gpt', 'sk-test-gpt');
    store.set('deep_gpt', true);
    store.set('apk_gpt', true);
    openChat('gpt');
    bubble({ r: 'bot', text, t: Date.now(), apk: true });
  }, `${FENCE}html\n${GAME}\n${FENCE}`);
}

async function download(page, click) {
  const [dl] = await Promise.all([page.waitForEvent('download'), click()]);
  const file = path.join(tempDir(), dl.suggestedFilename());
  await dl.saveAs(file);
  return file;
}

// Builds the package of the open answer and gives its signer's certificate digest, after
// apksigner has verified it.
async function buildAndVerify(page) {
  const button = page.locator('#msgs .code button', { hasText: 'הורד APK' }).last();
  const file = await download(page, () => button.click());
  await expect(button).toBeEnabled();
  const r = inspectPackage(fs.readFileSync(file));
  expect(r.apksigner.status, r.apksigner.stderr).toBe(0);
  return /Signer #1 certificate SHA-256 digest: ([0-9a-f]{64})/.exec(r.apksigner.stdout)[1];
}

const openKeyCard = (page) => page.evaluate(() => showKey());

async function importFile(page, file) {
  await openKeyCard(page);
  await page.locator('#sFile').setInputFiles(file);
}

function writeFile(text) {
  const file = path.join(tempDir(), 'identity.json');
  fs.writeFileSync(file, text);
  return file;
}

test('the page makes RSA 2048 identities with v3 self-signed certificates, a new key each time', async ({ page }) => {
  const [a, b] = await page.evaluate(async () => [await apkMakeIdentity(), await apkMakeIdentity()]);
  checkIdentity(a);
  checkIdentity(b);
  expect(a.p).not.toBe(b.p);
  expect(a.serial).not.toBe(b.serial);
});

test('the first build makes the identity and keeps it sealed; later builds, after a reload too, sign with it', async ({ page, pageErrors }) => {
  expect(await storedIdentity(page)).toBeNull();
  await openApkChat(page);
  const first = await buildAndVerify(page);
  expect(await chips(page)).toEqual([NEW_IDENTITY, DONE]);
  const sealed = await storedIdentity(page);
  expect(sealed).toMatch(/^"aesgcm1:[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+"$/);
  expect(sealed).not.toMatch(/[0-9a-f]{64}/);

  expect(await buildAndVerify(page)).toBe(first);
  await page.reload();
  await openApkChat(page);
  expect(await buildAndVerify(page)).toBe(first);
  expect(await chips(page)).toEqual([DONE]);
  expect(await storedIdentity(page)).toBe(sealed);
  expect(pageErrors).toEqual([]);
});

test('the key card exports the identity, and a fresh profile that imports the file signs with the same certificate', async ({ page, browser, pageErrors, policyViolations }) => {
  await openApkChat(page);
  await openKeyCard(page);
  await expect(page.locator('#sStatus')).toContainText('עדיין אין זהות חתימה');
  await expect(page.locator('#sExport')).toBeDisabled();
  await openApkChat(page);
  const digest = await buildAndVerify(page);

  await openKeyCard(page);
  await expect(page.locator('#sStatus .sPrint')).toHaveText(digest.match(/../g).join(':'));
  const file = await download(page, () => page.locator('#sExport').click());
  expect(path.basename(file)).toBe('vezizov-apk-identity.json');
  const exported = JSON.parse(fs.readFileSync(file, 'utf8'));
  expect(Object.keys(exported)).toEqual(['cert', 'issuer', 'serial', 'p', 'q', 'dp', 'dq', 'qinv', 'dex']);
  expect(exported.dex).toBe(DEX);
  checkIdentity(exported);
  expect(certDigest(exported)).toBe(digest);

  const fresh = await browser.newContext();
  try {
    const other = await openApp(fresh, pageErrors, policyViolations);
    await openApkChat(other);
    await importFile(other, file);
    await expect(other.locator('#sMsg')).toHaveText(IMPORTED);
    await expect(other.locator('#sStatus .sPrint')).toHaveText(digest.match(/../g).join(':'));
    await openApkChat(other);
    expect(await buildAndVerify(other)).toBe(digest);
    expect(await chips(other)).toEqual([DONE]);
  } finally {
    await fresh.close();
  }
  expect(pageErrors).toEqual([]);
});

test('an identity file made for an older version imports once and signs with its certificate', async ({ page, pageErrors }) => {
  const { file, json } = makeIdentity();
  await openApkChat(page);
  await importFile(page, file);
  await expect(page.locator('#sMsg')).toHaveText(IMPORTED);
  await importFile(page, file);
  await expect(page.locator('#sMsg')).toHaveText('זהות החתימה הזו כבר שמורה.');
  await openApkChat(page);
  expect(await buildAndVerify(page)).toBe(certDigest(json));
  expect(await chips(page)).toEqual([DONE]);
  expect(pageErrors).toEqual([]);
});

test('a file that is not a whole, matching identity is refused with its reason, and the kept one stays', async ({ page }) => {
  const { file, json } = makeIdentity();
  const other = makeIdentity().json;
  await openApkChat(page);
  await importFile(page, file);
  await expect(page.locator('#sMsg')).toHaveText(IMPORTED);
  const kept = await storedIdentity(page);
  const cases = [
    ['not json at all', 'הקובץ אינו קובץ זהות חתימה (אינו JSON תקין)'],
    ['[1, 2]', 'הקובץ אינו קובץ זהות חתימה'],
    ['{"dex": "ZGV4"}', 'הקובץ אינו קובץ זהות חתימה'],
    [JSON.stringify({ ...json, qinv: undefined }), 'בזהות החתימה חסר השדה qinv'],
    [JSON.stringify({ ...json, p: other.p, q: other.q }), 'מפתח החתימה אינו תואם את התעודה'],
    [JSON.stringify({ ...json, dp: other.dp }), 'החתימה אינה מתאמתת מול התעודה שבזהות החתימה'],
  ];
  for (const [text, reason] of cases) {
    await importFile(page, writeFile(text));
    await expect(page.locator('#sErr'), text.slice(0, 40)).toHaveText(reason);
    await expect(page.locator('#sMsg')).toHaveText('');
    expect(await storedIdentity(page)).toBe(kept);
  }
  await openApkChat(page);
  expect(await buildAndVerify(page)).toBe(certDigest(json));
});

test('importing over a kept identity asks first: declining keeps it, accepting replaces it', async ({ page }) => {
  const first = makeIdentity();
  const second = makeIdentity();
  await openApkChat(page);
  await importFile(page, first.file);
  await expect(page.locator('#sMsg')).toHaveText(IMPORTED);

  const asked = [];
  page.once('dialog', (d) => { asked.push(d.message()); d.dismiss(); });
  await importFile(page, second.file);
  await expect.poll(() => asked.length).toBe(1);
  expect(asked[0]).toContain('להחליף את זהות החתימה השמורה?');
  await expect(page.locator('#sStatus .sPrint')).toHaveText(certDigest(first.json).match(/../g).join(':'));
  await expect(page.locator('#sMsg')).toHaveText('');

  page.once('dialog', (d) => d.accept());
  await importFile(page, second.file);
  await expect(page.locator('#sMsg')).toHaveText(IMPORTED);
  await openApkChat(page);
  expect(await buildAndVerify(page)).toBe(certDigest(second.json));
});

test('neither GET / nor the host binary carries a private key or a certificate', async ({ request }) => {
  // A 1024-bit key part in hexadecimal is 256 digits with letters among them (a table of digit
  // pairs in the binary's code has none); a DER certificate in base64 starts with "MII".
  const secrets = (text) => [
    ...(text.match(/[0-9a-f]{200,}/gi) || []).filter((run) => /[a-f]/i.test(run)),
    ...(text.match(/MII[A-Za-z0-9+/]{600,}/g) || []),
  ];
  const body = await (await request.get(APP)).text();
  expect(body).toContain('apkMakeIdentity');
  expect(secrets(body)).toEqual([]);
  expect(secrets(fs.readFileSync(hostBinary()).toString('latin1'))).toEqual([]);
});
