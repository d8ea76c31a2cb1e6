// The settings a backup carries: the names in local storage that belong to the user's choices
// (theme, contacts, favourites, the community's key card choice, the Google client id, and per
// chat or bot the model, draft, deep mode and package mode). Keys travel apart (keys.js); the
// signing identity is sealed to this browser and has its own export on the key card; the
// Google account signed in, unread counts and the last chat open belong to this browser's
// session and stay.

import { STORE_KEYS, store } from '../store/index.js';

const NAMES = [
  STORE_KEYS.theme, STORE_KEYS.contacts, STORE_KEYS.favourites, STORE_KEYS.communitySkip,
  STORE_KEYS.googleClient,
];
const PREFIXES = [
  STORE_KEYS.model(''), STORE_KEYS.draft(''), STORE_KEYS.deep(''), STORE_KEYS.apk(''),
];

function isSetting(name) {
  return NAMES.includes(name) || PREFIXES.some((p) => name.startsWith(p) && name.length > p.length);
}

function storageNames() {
  try {
    return Object.keys(localStorage);
  } catch (_) {
    return [];
  }
}

// Every stored setting, decoded.
export function collectSettings() {
  const out = {};
  for (const name of storageNames()) {
    if (!isSetting(name)) continue;
    const v = store.get(name, undefined);
    if (v !== undefined) out[name] = v;
  }
  return out;
}

function idsOf(list) {
  return new Set(list.filter((c) => c && typeof c.id === 'string').map((c) => c.id));
}

// Contacts of the backup this profile does not have (by id) are added after its own.
function mergeContacts(theirs) {
  const mine = store.get(STORE_KEYS.contacts, []);
  const list = Array.isArray(mine) ? mine : [];
  const have = idsOf(list);
  const added = (Array.isArray(theirs) ? theirs : []).filter((c) =>
    c && typeof c === 'object' && typeof c.id === 'string' && c.id !== '' && !have.has(c.id) &&
    typeof c.name === 'string' && typeof c.phone === 'string');
  if (added.length) {
    store.set(STORE_KEYS.contacts, list.concat(added.map((c) => ({
      id: c.id, name: c.name, phone: c.phone,
    }))));
  }
  return added.length;
}

function mergeFavourites(theirs) {
  const mine = store.get(STORE_KEYS.favourites, []);
  const list = Array.isArray(mine) ? mine.filter((id) => typeof id === 'string') : [];
  const added = (Array.isArray(theirs) ? theirs : []).filter((id) =>
    typeof id === 'string' && !list.includes(id));
  if (added.length) store.set(STORE_KEYS.favourites, list.concat([...new Set(added)]));
}

// Takes a backup's settings into this profile: contacts and favourites are joined with its own,
// the theme follows the backup (every profile stores one from its first start), and every other
// setting is taken only where this profile has none. Answers how many contacts and other
// settings were added.
export function applySettings(settings) {
  let taken = 0;
  for (const [name, value] of Object.entries(settings)) {
    if (!isSetting(name) || name === STORE_KEYS.contacts || name === STORE_KEYS.favourites) continue;
    const mine = store.get(name, undefined);
    if (name === STORE_KEYS.theme ? mine === value : mine !== undefined) continue;
    store.set(name, value);
    taken++;
  }
  const contacts = mergeContacts(settings[STORE_KEYS.contacts]);
  mergeFavourites(settings[STORE_KEYS.favourites]);
  return { contacts, taken };
}
