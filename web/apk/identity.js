/* Package builder, signing identity: apkIdentity checks the configured record APK_C before a
   build and apkCheckSignature checks each signature against its certificate, so a missing or
   malformed identity fails the build with a message instead of yielding a package that a
   device rejects. */

import { apkB64d } from './bytes.js';
import { apkBytesToBig, apkEmsa, apkMp } from './rsa.js';

const APK_HEX_FIELDS = ['p', 'q', 'dp', 'dq', 'qinv'];
const APK_B64_FIELDS = ['cert', 'issuer', 'serial', 'dex'];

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

// The checked identity: its decoded byte fields, the key parts as big integers, and the
// certificate's modulus and exponent. Throws with a message naming the first fault found.
export function apkIdentity() {
  if (typeof APK_C !== 'object' || APK_C === null) throw new Error('לא הוגדרה זהות חתימה לבניית APK');
  const id = {};
  for (const f of APK_B64_FIELDS) {
    if (typeof APK_C[f] !== 'string' || APK_C[f] === '') throw new Error(`בזהות החתימה חסר השדה ${f}`);
    try {
      id[f] = apkB64d(APK_C[f]);
    } catch (_) {
      throw new Error(`השדה ${f} בזהות החתימה אינו base64 תקין`);
    }
  }
  for (const f of APK_HEX_FIELDS) {
    if (typeof APK_C[f] !== 'string' || APK_C[f] === '') throw new Error(`בזהות החתימה חסר השדה ${f}`);
    if (!/^[0-9a-fA-F]{1,256}$/.test(APK_C[f])) throw new Error(`השדה ${f} בזהות החתימה אינו הקסדצימלי תקין`);
    id[f] = BigInt('0x' + APK_C[f]);
  }
  const cert = apkCertParts(id.cert);
  if (!apkSameBytes(cert.issuer, id.issuer)) throw new Error('השדה issuer בזהות החתימה אינו תואם את התעודה');
  if (!apkSameBytes(cert.serial, id.serial)) throw new Error('השדה serial בזהות החתימה אינו תואם את התעודה');
  if (id.p * id.q !== cert.n) throw new Error('מפתח החתימה אינו תואם את התעודה');
  if (cert.n.toString(16).length !== 512) throw new Error('מפתח החתימה אינו באורך 2048 סיביות');
  const magic = String.fromCharCode(...id.dex.subarray(0, 4));
  if (magic !== 'dex\n' || id.dex.length < 112) throw new Error('השדה dex בזהות החתימה אינו קובץ DEX');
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
