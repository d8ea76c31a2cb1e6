/* Package builder, RSA: apkMp (modular exponentiation) and apkRsaSign, the RSASSA-PKCS1-v1_5
   SHA-256 signature made with the signing identity's key in CRT form (APK_C). */

import { APK_C } from './record.js';

// The DER prefix of a SHA-256 DigestInfo (algorithm with NULL parameters, then the 32-byte hash).
const APK_DIGEST_INFO = Uint8Array.of(
  0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01,
  0x05, 0x00, 0x04, 0x20);

// b^e mod m, right-to-left square-and-multiply.
export function apkMp(b, e, m) {
  let r = 1n;
  b %= m;
  while (e > 0n) {
    if (e & 1n) r = (r * b) % m;
    e >>= 1n;
    b = (b * b) % m;
  }
  return r;
}

export function apkBytesToBig(bytes) {
  let hex = '';
  for (const v of bytes) hex += v.toString(16).padStart(2, '0');
  return BigInt('0x' + (hex || '0'));
}

// The integer as exactly `size` big-endian bytes, zero-filled on the left.
function apkBigToBytes(n, size) {
  const hex = n.toString(16).padStart(2 * size, '0');
  const out = new Uint8Array(size);
  for (let i = 0; i < size; i++) out[i] = parseInt(hex.substr(2 * i, 2), 16);
  return out;
}

// The 256-byte encoded message: 00 01, 202 bytes FF, 00, DigestInfo prefix, hash.
export function apkEmsa(hash) {
  const em = new Uint8Array(256);
  em[1] = 0x01;
  em.fill(0xff, 2, 256 - 51 - 1);
  em.set(APK_DIGEST_INFO, 256 - 51);
  em.set(hash, 256 - 32);
  return em;
}

// The signature of a SHA-256 digest with the key of `record` (the identity in use unless given):
// two half-size exponentiations joined by Garner's formula.
export function apkRsaSign(hash, record = APK_C) {
  const [p, q, dp, dq, qinv] = ['p', 'q', 'dp', 'dq', 'qinv'].map((f) => BigInt('0x' + record[f]));
  const m = apkBytesToBig(apkEmsa(hash));
  const m1 = apkMp(m % p, dp, p);
  const m2 = apkMp(m % q, dq, q);
  let h = (qinv * (m1 - m2)) % p;
  if (h < 0n) h += p;
  return apkBigToBytes(m2 + h * q, 256);
}
