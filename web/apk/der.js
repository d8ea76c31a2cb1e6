/* Package builder, DER: apkDl (lengths), apkDer (elements), apkOid (object identifiers) and
   apkPkcs7, the PKCS #7 SignedData block stored as META-INF/CERT.RSA. */

import { apkB64d, apkCat } from './bytes.js';
import { APK_C } from './record.js';

// Definite length octets: short form below 128, else 0x80 | count and the minimal big-endian bytes.
export function apkDl(n) {
  if (n < 128) return Uint8Array.of(n);
  const bytes = [];
  for (let v = n; v > 0; v = Math.floor(v / 256)) bytes.unshift(v % 256);
  return Uint8Array.of(0x80 | bytes.length, ...bytes);
}

// One element: tag, length, the bodies joined.
export function apkDer(tag, ...bodies) {
  const body = apkCat(...bodies);
  return apkCat(Uint8Array.of(tag), apkDl(body.length), body);
}

// A complete OBJECT IDENTIFIER element from dotted decimal text.
export function apkOid(text) {
  const arcs = text.split('.').map(Number);
  const content = [40 * arcs[0] + arcs[1]];
  for (const arc of arcs.slice(2)) {
    const groups = [arc % 128];
    for (let v = Math.floor(arc / 128); v > 0; v = Math.floor(v / 128)) groups.unshift(0x80 | (v % 128));
    content.push(...groups);
  }
  return apkDer(0x06, Uint8Array.from(content));
}

// AlgorithmIdentifier with NULL parameters.
function apkAlg(oid) {
  return apkDer(0x30, apkOid(oid), Uint8Array.of(0x05, 0x00));
}

// ContentInfo { signedData, [0] SignedData } for a detached signature by the configured
// certificate, one signer, no authenticated attributes.
export function apkPkcs7(sig) {
  const sha256 = apkAlg('2.16.840.1.101.3.4.2.1');
  const version = Uint8Array.of(0x02, 0x01, 0x01);
  const signerInfo = apkDer(0x30,
    version,
    apkDer(0x30, apkB64d(APK_C.issuer), apkB64d(APK_C.serial)),
    sha256,
    apkAlg('1.2.840.113549.1.1.1'),
    apkDer(0x04, sig));
  const signedData = apkDer(0x30,
    version,
    apkDer(0x31, sha256),
    apkDer(0x30, apkOid('1.2.840.113549.1.7.1')),
    apkDer(0xa0, apkB64d(APK_C.cert)),
    apkDer(0x31, signerInfo));
  return apkDer(0x30, apkOid('1.2.840.113549.1.7.2'), apkDer(0xa0, signedData));
}
