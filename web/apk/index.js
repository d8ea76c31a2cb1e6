// Package builder: buildApk turns one HTML page into a signed Android package; apkMakeIdentity
// makes a signing identity, apkReadIdentityFile and apkIdentityFile read and write its file, and
// apkUseIdentity puts one in use (APK_C).
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { apkAxml } from './axml.js';
import { buildApk } from './build.js';
import { APK_enc, apkB64d, apkB64e, apkCat, apkHex } from './bytes.js';
import { apkDer, apkDl, apkOid, apkPkcs7 } from './der.js';
import { apkIdentityFile, apkReadIdentityFile } from './identity-file.js';
import { apkMakeIdentity } from './make-identity.js';
import { APK_C, apkUseIdentity } from './record.js';
import { apkMp, apkRsaSign } from './rsa.js';
import { APK_H0, APK_K, apkSha256 } from './sha256.js';
import { APK_CRC, apkCrc, apkZip } from './zip.js';
import { publish } from '../publish.js';

export { buildApk } from './build.js';
export { apkB64d, apkB64e, apkHex, blobBase64 } from './bytes.js';
export { apkCheckIdentity } from './identity.js';
export { apkIdentityFile, apkReadIdentityFile } from './identity-file.js';
export { apkMakeIdentity } from './make-identity.js';
export { apkUseIdentity } from './record.js';
export { apkSha256 } from './sha256.js';

publish({
  APK_C, apkAxml, APK_enc, apkHex, buildApk, apkB64d, apkB64e, apkCat, apkDer, apkDl, apkOid,
  apkPkcs7, apkMp, apkRsaSign, APK_H0, APK_K, apkSha256, APK_CRC, apkCrc, apkZip,
  apkMakeIdentity, apkReadIdentityFile, apkIdentityFile, apkUseIdentity,
});
