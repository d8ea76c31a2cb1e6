/* Package builder, a new signing identity: apkMakeIdentity makes an RSA 2048 key (exponent
   65537) with the browser's WebCrypto and its self-signed X.509 v3 certificate, written by the
   builder's own DER writer: commonName "DO Ved" as UTF8String, a random 19-byte serial, valid
   from 2026-01-01 00:00:00 to 2049-12-31 23:59:59 UTC, sha256WithRSAEncryption, no extensions. */

import { apkB64d, apkB64e, apkHex } from './bytes.js';
import { apkDer, apkOid } from './der.js';
import { apkCheckIdentity } from './identity.js';

const APK_NULL = Uint8Array.of(0x05, 0x00);
const APK_SHA256_RSA = '1.2.840.113549.1.1.11';
const APK_COMMON_NAME = '2.5.4.3';
const APK_SIGNER_NAME = 'DO Ved';
const APK_NOT_BEFORE = '260101000000Z';
const APK_NOT_AFTER = '491231235959Z';
const APK_KEY_PARAMS = {
  name: 'RSASSA-PKCS1-v1_5',
  modulusLength: 2048,
  publicExponent: Uint8Array.of(1, 0, 1),
  hash: 'SHA-256',
};

const apkAscii = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

// A positive 19-byte serial INTEGER: the first byte kept in 0x40..0x7f needs no leading zero.
function apkSerial() {
  const bytes = crypto.getRandomValues(new Uint8Array(19));
  bytes[0] = (bytes[0] & 0x3f) | 0x40;
  return apkDer(0x02, bytes);
}

function apkSignerName() {
  const cn = apkDer(0x30, apkOid(APK_COMMON_NAME), apkDer(0x0c, new TextEncoder().encode(APK_SIGNER_NAME)));
  return apkDer(0x30, apkDer(0x31, cn));
}

// A JWK number (base64url, big-endian) as 256 lower-case hexadecimal digits.
function apkJwkHex(b64url) {
  const hex = apkHex(apkB64d(b64url.replace(/-/g, '+').replace(/_/g, '/')));
  return hex.replace(/^0+/, '').padStart(256, '0');
}

// A fresh identity record { cert, issuer, serial, p, q, dp, dq, qinv }.
export async function apkMakeIdentity() {
  const keys = await crypto.subtle.generateKey(APK_KEY_PARAMS, true, ['sign', 'verify']);
  const spki = new Uint8Array(await crypto.subtle.exportKey('spki', keys.publicKey));
  const jwk = await crypto.subtle.exportKey('jwk', keys.privateKey);
  const algorithm = apkDer(0x30, apkOid(APK_SHA256_RSA), APK_NULL);
  const name = apkSignerName();
  const serial = apkSerial();
  const validity = apkDer(0x30, apkDer(0x17, apkAscii(APK_NOT_BEFORE)), apkDer(0x17, apkAscii(APK_NOT_AFTER)));
  const version3 = apkDer(0xa0, Uint8Array.of(0x02, 0x01, 0x02));
  const tbs = apkDer(0x30, version3, serial, algorithm, name, validity, name, spki);
  const signature = new Uint8Array(await crypto.subtle.sign(APK_KEY_PARAMS.name, keys.privateKey, tbs));
  const cert = apkDer(0x30, tbs, algorithm, apkDer(0x03, Uint8Array.of(0), signature));
  const record = {
    cert: apkB64e(cert),
    issuer: apkB64e(name),
    serial: apkB64e(serial),
    p: apkJwkHex(jwk.p),
    q: apkJwkHex(jwk.q),
    dp: apkJwkHex(jwk.dp),
    dq: apkJwkHex(jwk.dq),
    qinv: apkJwkHex(jwk.qi),
  };
  apkCheckIdentity(record);
  return record;
}
