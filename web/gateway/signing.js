/* The package builder's signing identity in the key vault: kept under sign_identity, sealed like
   the API keys (vault.js), so local storage never holds the private key in the clear.
     loadSigningIdentity()        async; the stored record, or null when there is none;
                                  rejects with a Hebrew message when the stored value cannot be
                                  opened or read.
     saveSigningIdentity(record)  async; seals and stores the record; rejects with a Hebrew
                                  message when the browser cannot keep it safely.
     hasSigningIdentity()         sync; whether one is stored. */

import { STORE_KEYS, store } from '../store/index.js';
import { openValue, sealValue } from './vault.js';

const SIGNING_UNREADABLE = 'לא ניתן לפענח את זהות החתימה השמורה. ייבא אותה מחדש מקובץ הזהות שלך.';
const SIGNING_NOT_SAVED = 'הדפדפן לא מאפשר לשמור את זהות החתימה בצורה מוצפנת, ולכן היא לא נשמרה.';

function storedIdentity() {
  const v = store.get(STORE_KEYS.signingIdentity, '');
  return typeof v === 'string' ? v : '';
}

export function hasSigningIdentity() {
  return storedIdentity() !== '';
}

export async function loadSigningIdentity() {
  const sealed = storedIdentity();
  if (!sealed) return null;
  try {
    const record = JSON.parse(await openValue(STORE_KEYS.signingIdentity, sealed));
    if (typeof record === 'object' && record !== null) return record;
  } catch (_) {
    // Reported below: a value that does not open is as lost as one that does not parse.
  }
  throw new Error(SIGNING_UNREADABLE);
}

export async function saveSigningIdentity(record) {
  let sealed;
  try {
    sealed = await sealValue(STORE_KEYS.signingIdentity, JSON.stringify(record));
  } catch (_) {
    throw new Error(SIGNING_NOT_SAVED);
  }
  store.set(STORE_KEYS.signingIdentity, sealed);
  // The store never reports a refused write; an identity that was not kept must not sign.
  if (storedIdentity() !== sealed) throw new Error(SIGNING_NOT_SAVED);
}
