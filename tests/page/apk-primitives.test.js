// The package builder's byte-level primitives in the real page: SHA-256 against FIPS 180-4 and
// WebCrypto, the derived constants, base64 over slice boundaries, DER lengths and object
// identifiers, and the RSA signature against WebCrypto with the configured key.
const crypto = require('crypto');
const { test, expect, useTestIdentity } = require('./harness');
const { identityJwk } = require('../apk/tools');

test.beforeEach(({ page }) => useTestIdentity(page));

// FIPS 180-4 section 4.2.2 and 5.3.3.
const FIPS_K = [
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
  0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
  0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
  0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
  0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
  0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
  0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
  0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
];
const FIPS_H0 = [
  0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
];

const hashText = (page, text) =>
  page.evaluate((t) => apkHex(apkSha256(new TextEncoder().encode(t))), text);

test('the SHA-256 constants are derived to the FIPS 180-4 words', async ({ page }) => {
  const [k, h0] = await page.evaluate(() => [Array.from(APK_K), Array.from(APK_H0)]);
  expect(k).toEqual(FIPS_K);
  expect(h0).toEqual(FIPS_H0);
});

test('SHA-256 gives the FIPS 180-4 test-vector digests', async ({ page }) => {
  const vectors = [
    ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
    ['', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
    ['abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq',
      '248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1'],
    ['abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu',
      'cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1'],
    ['a'.repeat(1000000), 'cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0'],
  ];
  for (const [text, digest] of vectors) expect(await hashText(page, text)).toBe(digest);
});

test('SHA-256 equals WebCrypto for every length from 0 to 300 and for 3 MB', async ({ page }) => {
  const mismatches = await page.evaluate(async () => {
    const hex = (b) => apkHex(new Uint8Array(b));
    const bad = [];
    const data = new Uint8Array(3 << 20);
    for (let i = 0; i < data.length; i += 65536) crypto.getRandomValues(data.subarray(i, i + 65536));
    const lengths = [...Array(301).keys(), (3 << 20) - 1, 3 << 20];
    for (const l of lengths) {
      const part = data.subarray(0, l);
      if (hex(apkSha256(part)) !== hex(await crypto.subtle.digest('SHA-256', part))) bad.push(l);
    }
    return bad;
  });
  expect(mismatches).toEqual([]);
});

test('base64 round-trips and matches the standard encoding across the 32,768-byte slices', async ({ page }) => {
  const lengths = [0, 1, 2, 3, 32767, 32768, 32769, 65536, 100001];
  const data = crypto.randomBytes(100001);
  const results = await page.evaluate(([b64, lens]) => {
    const all = apkB64d(b64);
    return lens.map((l) => {
      const enc = apkB64e(all.subarray(0, l));
      return { enc, back: apkB64e(apkB64d(enc)) === enc && apkB64d(enc).length === l };
    });
  }, [data.toString('base64'), lengths]);
  results.forEach((r, i) => {
    expect(r.enc).toBe(data.subarray(0, lengths[i]).toString('base64'));
    expect(r.back).toBe(true);
  });
});

test('apkCat joins in argument order', async ({ page }) => {
  expect(await page.evaluate(() =>
    Array.from(apkCat(Uint8Array.of(1, 2), new Uint8Array(0), Uint8Array.of(3), Uint8Array.of(4, 5)))))
    .toEqual([1, 2, 3, 4, 5]);
  expect(await page.evaluate(() => apkCat().length)).toBe(0);
});

test('DER lengths and object identifiers', async ({ page }) => {
  const lengths = await page.evaluate(() =>
    [0, 127, 128, 255, 256, 65535, 65536].map((n) => apkHex(apkDl(n))));
  expect(lengths).toEqual(['00', '7f', '8180', '81ff', '820100', '82ffff', '83010000']);
  const oids = await page.evaluate(() =>
    ['1.2.840.113549.1.7.2', '2.16.840.1.101.3.4.2.1', '1.2.840.113549.1.1.1', '2.5.4.3']
      .map((o) => apkHex(apkOid(o))));
  expect(oids).toEqual([
    '06092a864886f70d010702', '0609608648016503040201', '06092a864886f70d010101', '0603550403']);
  expect(await page.evaluate(() => apkHex(apkDer(0x30, Uint8Array.of(5, 0), new Uint8Array(200)))))
    .toBe('3081ca0500' + '00'.repeat(200));
});

test('modular exponentiation', async ({ page }) => {
  const got = await page.evaluate(() => [
    apkMp(4n, 13n, 497n), apkMp(2n, 0n, 7n), apkMp(10n, 5n, 7n), apkMp(3n, 2n ** 100n, 1000000007n),
  ].map(String));
  const p = 1000000007n;
  let r = 1n;
  for (let b = 3n, e = 2n ** 100n; e > 0n; e >>= 1n, b = (b * b) % p) if (e & 1n) r = (r * b) % p;
  expect(got).toEqual(['445', '1', String(10n ** 5n % 7n), String(r)]);
});

test('the RSA signature equals WebCrypto\'s RSASSA-PKCS1-v1_5, leading zero bytes included', async ({ page }) => {
  const id = await page.evaluate(() => APK_C);
  expect(id).not.toBeNull();
  const result = await page.evaluate(async (jwk) => {
    const key = await crypto.subtle.importKey('jwk', jwk, { name: 'RSASSA-PKCS1-v1_5', hash: 'SHA-256' }, false, ['sign']);
    const sign = async (data) => new Uint8Array(await crypto.subtle.sign('RSASSA-PKCS1-v1_5', key, data));
    const out = { differ: [], leadingZero: null };
    for (let i = 0; i < 8; i++) {
      const data = new TextEncoder().encode('message ' + i);
      const ours = apkRsaSign(apkSha256(data));
      if (ours.length !== 256 || apkHex(ours) !== apkHex(await sign(data))) out.differ.push(i);
    }
    // A message whose signature starts with a zero byte (about one in two hundred).
    for (let i = 0; i < 5000 && !out.leadingZero; i++) {
      const data = new TextEncoder().encode('zero ' + i);
      const theirs = await sign(data);
      if (theirs[0] === 0) {
        const ours = apkRsaSign(apkSha256(data));
        out.leadingZero = { length: ours.length, same: apkHex(ours) === apkHex(theirs) };
      }
    }
    return out;
  }, identityJwk(id));
  expect(result.differ).toEqual([]);
  expect(result.leadingZero).toEqual({ length: 256, same: true });
});

test('the PKCS #7 block has the fixed layout around the configured certificate', async ({ page }) => {
  const { block, cert, issuer, serial } = await page.evaluate(() => ({
    block: apkHex(apkPkcs7(new Uint8Array(256).fill(7))),
    cert: apkHex(apkB64d(APK_C.cert)), issuer: apkHex(apkB64d(APK_C.issuer)), serial: apkHex(apkB64d(APK_C.serial)),
  }));
  expect(block.startsWith('30820440' + '06092a864886f70d010702' + 'a0820431' + '3082042d' + '020101' + '310f'
    + '300d06096086480165030402010500' + '300b06092a864886f70d010701' + 'a08202b1' + cert)).toBe(true);
  expect(block.endsWith('31820153' + '3082014f' + '020101' + '3028' + issuer + serial
    + '300d06096086480165030402010500' + '300d06092a864886f70d0101010500' + '04820100' + '07'.repeat(256)))
    .toBe(true);
  expect(block.length / 2).toBe(1092);
});
