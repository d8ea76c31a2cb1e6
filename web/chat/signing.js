/* The signing identity of the package builder, as the chat uses it: signingIdentity gives the
   kept one (made and kept on the first build), importIdentity keeps one read from a file. Both
   put the identity in use for the builder (apkUseIdentity). A lock shared by the page's tabs
   makes sure two first builds never make two identities. */

import {
  apkB64d, apkCheckIdentity, apkHex, apkMakeIdentity, apkSha256, apkUseIdentity,
} from '../apk/index.js';
import { loadSigningIdentity, saveSigningIdentity } from '../gateway/index.js';

const SIGNING_LOCK = 'vezizov-signing-identity';

function withSigningLock(work) {
  if (navigator.locks) return navigator.locks.request(SIGNING_LOCK, work);
  return work();
}

// The kept identity, put in use; { record, made } where `made` tells that it was made just now.
export function signingIdentity() {
  return withSigningLock(async () => {
    let record = await loadSigningIdentity();
    let made = false;
    if (!record) {
      record = await apkMakeIdentity();
      await saveSigningIdentity(record);
      made = true;
    } else {
      apkCheckIdentity(record);
    }
    apkUseIdentity(record);
    return { record, made };
  });
}

// Keeps `record` (already checked) as the identity and puts it in use.
export function importIdentity(record) {
  return withSigningLock(async () => {
    await saveSigningIdentity(record);
    apkUseIdentity(record);
  });
}

// The certificate's SHA-256 fingerprint, as apksigner and keytool print it.
export function certFingerprint(record) {
  return apkHex(apkSha256(apkB64d(record.cert)));
}
