// The signed-in Google account: the access token (this page's life only) and the stored
// profile. Provides googleToken, setGoogleToken, readProfile, storeProfile and forgetProfile.

import { STORE_KEYS, store } from '../store/index.js';

// The current access token; "" when there is none.
export let googleToken = '';

export function setGoogleToken(token) {
  googleToken = token;
}

// A profile is shown by its email, so one without an email is no profile.
function asProfile(v) {
  if (!v || typeof v !== 'object' || typeof v.email !== 'string' || v.email === '') return null;
  return { email: v.email, name: typeof v.name === 'string' ? v.name : '' };
}

// The stored profile { email, name }; null when there is none or the stored value is unusable.
export function readProfile() {
  return asProfile(store.get(STORE_KEYS.googleProfile, null));
}

export function storeProfile(profile) {
  store.set(STORE_KEYS.googleProfile, asProfile(profile));
}

export function forgetProfile() {
  store.set(STORE_KEYS.googleProfile, null);
}

// The client id last entered, proposed at the next sign-in; "" when none.
export function storedClientId() {
  const id = store.get(STORE_KEYS.googleClient, '');
  return typeof id === 'string' ? id : '';
}

export function storeClientId(id) {
  store.set(STORE_KEYS.googleClient, id);
}
