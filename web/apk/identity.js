/* Package builder, signing identity: apkIdentity checks a record (the one in use, APK_C, before
   a build; an imported or new one before it is kept) and apkCheckSignature checks each signature
   against its certificate, so a missing or malformed identity fails with a message instead of
   yielding a package that a device rejects. apkDex checks the DEX stub the build carries. */

import { apkB64d } from './bytes.js';
import { APK_C } from './record.js';
import { apkBytesToBig, apkEmsa, apkMp, apkRsaSign } from './rsa.js';
import { apkSha256 } from './sha256.js';

const APK_HEX_FIELDS = ['p', 'q', 'dp', 'dq', 'qinv'];
const APK_B64_FIELDS = ['cert', 'issuer', 'serial'];

const APK_BAD_CERT = 'התעודה בזהות החתימה פגומה';

// The element of DER `bytes` starting at `at`: { at, tag, start (of content), end }.
function apkDerAt(bytes, at, end) {
  if (at + 2 > end) throw new Error(APK_BAD_CERT);
  let len = bytes[at + 1];
  let start = at + 2;
  if (len & 0x80) {
    const count = len & 0x7f;
    if (count < 1 || count > 3 || start + count > end) throw new Error(APK_BAD_CERT);
    len = 0;
    for (let i = 0; i < count; i++) len = len * 256 + bytes[start++];
  }
  if (start + len > end) throw new Error(APK_BAD_CERT);
  return { at, tag: bytes[at], start, end: start + len };
}

// The elements directly inside a constructed element.
function apkDerChildren(bytes, el) {
  const out = [];
  for (let at = el.start; at < el.end; at = out[out.length - 1].end) out.push(apkDerAt(bytes, at, el.end));
  return out;
}

function apkExpect(el, tag) {
  if (!el || el.tag !== tag) throw new Error(APK_BAD_CERT);
  return el;
}

// The certificate's serialNumber and issuer elements (whole) and its RSA modulus and exponent.
function apkCertParts(cert) {
  const top = apkExpect(apkDerAt(cert, 0, cert.length), 0x30);
  if (top.end !== cert.length) throw new Error(APK_BAD_CERT);
  const tbs = apkDerChildren(cert, apkExpect(apkDerChildren(cert, top)[0], 0x30));
  const fields = tbs[0] && tbs[0].tag === 0xa0 ? tbs.slice(1) : tbs;
  const serial = apkExpect(fields[0], 0x02);
  const issuer = apkExpect(fields[2], 0x30);
  const spki = apkDerChildren(cert, apkExpect(fields[5], 0x30));
  const bits = apkExpect(spki[1], 0x03);
  if (cert[bits.start] !== 0) throw new Error(APK_BAD_CERT);
  const key = apkDerAt(cert, bits.start + 1, bits.end);
  const [n, e] = apkDerChildren(cert, apkExpect(key, 0x30)).map((el) => apkBytesToBig(cert.subarray(apkExpect(el, 0x02).start, el.end)));
  if (!n || !e) throw new Error(APK_BAD_CERT);
  return {
    serial: cert.subarray(serial.at, serial.end),
    issuer: cert.subarray(issuer.at, issuer.end),
    n,
    e,
  };
}

function apkSameBytes(a, b) {
  return a.length === b.length && a.every((v, i) => v === b[i]);
}

// The checked identity `record`: its decoded byte fields, the key parts as big integers, and the
// certificate's modulus and exponent. Throws with a message naming the first fault found.
export function apkIdentity(record = APK_C) {
  if (typeof record !== 'object' || record === null || !Object.keys(record).length) {
    throw new Error('לא הוגדרה זהות חתימה לבניית APK');
  }
  const id = {};
  for (const f of APK_B64_FIELDS) {
    if (typeof record[f] !== 'string' || record[f] === '') throw new Error(`בזהות החתימה חסר השדה ${f}`);
    try {
      id[f] = apkB64d(record[f]);
    } catch (_) {
      throw new Error(`השדה ${f} בזהות החתימה אינו base64 תקין`);
    }
  }
  for (const f of APK_HEX_FIELDS) {
    if (typeof record[f] !== 'string' || record[f] === '') throw new Error(`בזהות החתימה חסר השדה ${f}`);
    if (!/^[0-9a-fA-F]{1,256}$/.test(record[f])) throw new Error(`השדה ${f} בזהות החתימה אינו הקסדצימלי תקין`);
    id[f] = BigInt('0x' + record[f]);
  }
  const cert = apkCertParts(id.cert);
  if (!apkSameBytes(cert.issuer, id.issuer)) throw new Error('השדה issuer בזהות החתימה אינו תואם את התעודה');
  if (!apkSameBytes(cert.serial, id.serial)) throw new Error('השדה serial בזהות החתימה אינו תואם את התעודה');
  if (id.p * id.q !== cert.n) throw new Error('מפתח החתימה אינו תואם את התעודה');
  if (cert.n.toString(16).length !== 512) throw new Error('מפתח החתימה אינו באורך 2048 סיביות');
  id.n = cert.n;
  id.e = cert.e;
  return id;
}

// Throws unless `sig` is the signature of `hash` under the certificate's public key; a key whose
// CRT parts do not belong together, or a faulty computation, never leaves the page.
export function apkCheckSignature(sig, hash, id) {
  if (apkMp(apkBytesToBig(sig), id.e, id.n) !== apkBytesToBig(apkEmsa(hash))) {
    throw new Error('החתימה אינה מתאמתת מול התעודה שבזהות החתימה');
  }
}

// Checks `record` whole before it is kept: its fields, and a trial signature, so CRT parts that do
// not belong together are found now and not at the next build.
export function apkCheckIdentity(record) {
  const id = apkIdentity(record);
  const digest = apkSha256(new Uint8Array(0));
  apkCheckSignature(apkRsaSign(digest, record), digest, id);
}

// The DEX stub's bytes, checked: a build whose stub is not a DEX file fails instead of making a
// package that cannot start.
export function apkDex(b64) {
  const dex = apkB64d(b64);
  if (String.fromCharCode(...dex.subarray(0, 4)) !== 'dex\n' || dex.length < 112) {
    throw new Error('קובץ ה-DEX של בונה החבילות פגום');
  }
  return dex;
}
