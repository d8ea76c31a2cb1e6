/* Package builder, the identity file: apkIdentityFile writes a signing identity as the JSON file
   a user keeps and moves to another machine, apkReadIdentityFile reads and checks one. The form
   is one JSON object of the identity's fields and the DEX stub (`dex`), the same form identity
   files made with openssl have always had, so such a file imports as it is. */

import { APK_IDENTITY_FIELDS } from './record.js';
import { apkCheckIdentity } from './identity.js';

const APK_NOT_IDENTITY = 'הקובץ אינו קובץ זהות חתימה';

// The file's text for `record`; the DEX stub rides along so the file keeps its old form.
export function apkIdentityFile(record) {
  const out = {};
  for (const f of APK_IDENTITY_FIELDS) out[f] = record[f];
  out.dex = APK_DEX;
  return JSON.stringify(out, null, 2) + '\n';
}

// The checked record of an identity file's text; its `dex` and any other field is not part of
// the identity and is left out. Throws with a message naming the fault.
export function apkReadIdentityFile(text) {
  let parsed;
  try {
    parsed = JSON.parse(String(text).replace(/^\ufeff/, ''));
  } catch (_) {
    throw new Error(APK_NOT_IDENTITY + ' (אינו JSON תקין)');
  }
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) {
    throw new Error(APK_NOT_IDENTITY);
  }
  const record = {};
  for (const f of APK_IDENTITY_FIELDS) {
    if (f in parsed) record[f] = parsed[f];
  }
  if (!Object.keys(record).length) throw new Error(APK_NOT_IDENTITY);
  apkCheckIdentity(record);
  for (const f of ['p', 'q', 'dp', 'dq', 'qinv']) record[f] = record[f].toLowerCase();
  return record;
}
