// Package builder: buildApk turns one HTML page into a signed Android package.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { apkAxml } from './axml.js';
import { APK_enc, apkHex, buildApk } from './build.js';
import { apkB64d, apkB64e, apkCat } from './bytes.js';
import { apkDer, apkDl, apkOid, apkPkcs7 } from './der.js';
import { apkMp, apkRsaSign } from './rsa.js';
import { APK_H0, APK_K, apkSha256 } from './sha256.js';
import { APK_CRC, apkCrc, apkZip } from './zip.js';
import { publish } from '../publish.js';

export { buildApk } from './build.js';
export { apkB64d, apkB64e } from './bytes.js';

// APK_C is the signing identity, a constant the build defines from the identity file.
publish({
  APK_C, apkAxml, APK_enc, apkHex, buildApk, apkB64d, apkB64e, apkCat, apkDer, apkDl, apkOid,
  apkPkcs7, apkMp, apkRsaSign, APK_H0, APK_K, apkSha256, APK_CRC, apkCrc, apkZip,
});
