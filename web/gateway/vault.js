/* Key vault: API keys at rest. Each key is stored under k_<bot> sealed with AES-GCM under one
   non-extractable WebCrypto key that lives in IndexedDB. This keeps keys out of local storage in
   the clear: a copy or export of local storage holds no usable key, and page scripts cannot
   export the AES key. It does not protect against whoever can read the browser profile's files:
   the browser keeps the AES key's material in the profile's IndexedDB files, from which the keys
   can be decrypted; nor against a script running in the page, which can use the key. A sealed
   value reads
       "aesgcm1:" + base64(12-byte IV) + ":" + base64(ciphertext and tag)
   with "k_<bot>" as additional data, so a value only opens for its own bot. "" still means
   "no key", so presence stays a synchronous read (hasKey) and old readers keep working.

   For the rest of the page:
     saveKey(bot, plain)  async; trims, seals and stores (an empty key stores ""). Rejects with
                          a Hebrew message when the browser cannot keep keys safely.
     loadKey(bot)         async; the plain key or "" (for the masked key field and other
                          requests to the bot's own service only); rejects when the stored
                          value cannot be opened (vault lost).
     hasKey(bot)          sync; whether a key is stored.
     storedKey(bot)       sync; the stored value as is (sealed), for ask and listModels,
                          which open it only to send it to the bot's own service.
   sealValue and openValue seal any other secret of the page the same way, under its own storage
   name (the package builder's signing identity, signing.js).
   A plain key stored by an older version is sealed the first time it is read: by hasKey (the
   chat list asks at start), loadKey, ask or listModels. Nothing here ever logs a key. */

import { apkB64d, apkB64e } from '../apk/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { gatewayError } from './errors.js';

const VAULT_DB = 'vezizov-vault';
const VAULT_STORE = 'keys';
const VAULT_ID = 'master';
const SEALED_PREFIX = 'aesgcm1:';
// Any version of the sealed form; a version this build does not know is unreadable, never
// mistaken for a plain key.
const SEALED_FORM = /^aesgcm\d+:/;
const VAULT_FAILED = 'הדפדפן לא מאפשר לשמור את המפתח בצורה מוצפנת, ולכן הוא לא נשמר.';
const VAULT_UNREADABLE = 'לא ניתן לפענח את המפתח השמור. הדבק אותו מחדש בהגדרות.';

let vaultKeyPromise = null;
// Bots whose plain stored key is being sealed right now.
const vaultMigrating = new Set();

// ---- IndexedDB ---------------------------------------------------------------------------

function openVaultDb() {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open(VAULT_DB, 1);
    req.onupgradeneeded = () => req.result.createObjectStore(VAULT_STORE);
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
    req.onblocked = () => reject(new Error('vault database blocked'));
  });
}

// Stores `fresh` unless a key is already there (another tab may have been first), in one
// transaction, and resolves to whichever key the database holds afterwards.
function keepVaultKey(db, fresh) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(VAULT_STORE, 'readwrite');
    const os = tx.objectStore(VAULT_STORE);
    let kept = null;
    const get = os.get(VAULT_ID);
    get.onsuccess = () => {
      if (get.result) {
        kept = get.result;
      } else {
        kept = fresh;
        os.put(fresh, VAULT_ID);
      }
    };
    tx.oncomplete = () => resolve(kept);
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error('vault transaction aborted'));
  });
}

async function loadVaultKey() {
  const fresh = await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false,
    ['encrypt', 'decrypt']);
  const db = await openVaultDb();
  try {
    return await keepVaultKey(db, fresh);
  } finally {
    db.close();
  }
}

// The one vault key of this browser profile; a failure is not cached, so a later call retries.
function vaultKey() {
  if (!vaultKeyPromise) {
    vaultKeyPromise = loadVaultKey().catch(e => {
      vaultKeyPromise = null;
      throw e;
    });
  }
  return vaultKeyPromise;
}

// ---- Sealing ------------------------------------------------------------------------------

function isSealed(v) {
  return typeof v === 'string' && SEALED_FORM.test(v);
}

// `plain` sealed for the storage name `name`, which is its additional data: a value only opens
// under the name it was sealed for.
export async function sealValue(name, plain) {
  const iv = crypto.getRandomValues(new Uint8Array(12));
  const ct = await crypto.subtle.encrypt(
    { name: 'AES-GCM', iv: iv, additionalData: new TextEncoder().encode(name) },
    await vaultKey(), new TextEncoder().encode(plain));
  return SEALED_PREFIX + apkB64e(new Uint8Array(iv)) + ':' + apkB64e(new Uint8Array(ct));
}

// The plain text of a value sealed for `name`; rejects when it cannot be opened.
export async function openValue(name, sealed) {
  if (!sealed.startsWith(SEALED_PREFIX)) throw new Error('unknown sealed form');
  const [iv, ct] = sealed.slice(SEALED_PREFIX.length).split(':');
  const plain = await crypto.subtle.decrypt(
    { name: 'AES-GCM', iv: apkB64d(iv), additionalData: new TextEncoder().encode(name) },
    await vaultKey(), apkB64d(ct || ''));
  return new TextDecoder().decode(plain);
}

function sealKey(bot, plain) {
  return sealValue(STORE_KEYS.apiKey(bot), plain);
}

function unsealKey(bot, sealed) {
  return openValue(STORE_KEYS.apiKey(bot), sealed);
}

// ---- Stored keys --------------------------------------------------------------------------

export function storedKey(bot) {
  const v = store.get(STORE_KEYS.apiKey(bot), '');
  return typeof v === 'string' ? v : '';
}

// Whether a key is stored, without opening it; a plain key found here gets sealed meanwhile.
export function hasKey(bot) {
  const v = storedKey(bot);
  if (v.trim() && !isSealed(v)) sealInBackground(bot, v);
  return v.trim() !== '';
}

export async function saveKey(bot, plain) {
  const key = String(plain == null ? '' : plain).trim();
  if (!key) {
    store.set(STORE_KEYS.apiKey(bot), '');
    return;
  }
  let sealed;
  try {
    sealed = await sealKey(bot, key);
  } catch (_) {
    throw new Error(VAULT_FAILED);
  }
  store.set(STORE_KEYS.apiKey(bot), sealed);
}

// Seals a plain key found under k_<bot>, unless the value changed meanwhile.
async function migrateKey(bot, plain) {
  const sealed = await sealKey(bot, plain.trim());
  if (storedKey(bot) === plain) store.set(STORE_KEYS.apiKey(bot), sealed);
}

function sealInBackground(bot, plain) {
  if (vaultMigrating.has(bot)) return;
  vaultMigrating.add(bot);
  migrateKey(bot, plain).catch(() => {}).finally(() => vaultMigrating.delete(bot));
}

export async function loadKey(bot) {
  const v = storedKey(bot);
  if (!v.trim()) return '';
  if (isSealed(v)) return openStoredKey(bot, v);
  await migrateKey(bot, v).catch(() => {});
  return v.trim();
}

async function openStoredKey(bot, sealed) {
  try {
    return await unsealKey(bot, sealed);
  } catch (_) {
    throw gatewayError(VAULT_UNREADABLE);
  }
}

// The plain key for one request to bot `k`'s own service: a sealed value is opened; a plain
// key that is still stored in the clear gets sealed on the way.
export async function keyForRequest(k, given) {
  if (isSealed(given)) return openStoredKey(k, given);
  const key = given == null ? '' : String(given);
  if (key.trim() && storedKey(k) === key) await migrateKey(k, key).catch(() => {});
  return key.trim();
}
