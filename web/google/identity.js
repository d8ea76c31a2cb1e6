// The Google identity library: loaded on demand from Google's accounts host, it gives the OAuth 2
// token client and token revocation. Provides identityLoaded, loadIdentity, requestToken and
// revokeToken.

import { linkBase } from '../chat/index.js';
import { SETTINGS } from '../settings.js';

export const IDENTITY_LOAD_FAILED = 'לא ניתן לטעון את שירות Google';

// The library's OAuth 2 namespace, or null while it is not loaded.
function oauth2() {
  const g = window.google;
  return (g && g.accounts && g.accounts.oauth2) || null;
}

export function identityLoaded() {
  return oauth2() !== null;
}

/* ---------- loading ---------- */

// The load under way, shared by every sign-in started meanwhile; null when none is.
let loading = null;

function addLibraryScript(resolve, reject) {
  const script = document.createElement('script');
  script.src = linkBase(SETTINGS.googleAccounts) + '/gsi/client';
  script.async = true;
  // A failed script goes, so that the next sign-in tries a fresh one.
  const fail = () => {
    script.remove();
    reject(new Error(IDENTITY_LOAD_FAILED));
  };
  script.addEventListener('load', () => (identityLoaded() ? resolve() : fail()));
  script.addEventListener('error', fail);
  document.head.appendChild(script);
}

// Resolves once the library is loaded; rejects with IDENTITY_LOAD_FAILED when the script does
// not load or does not give the token client.
export function loadIdentity() {
  if (identityLoaded()) return Promise.resolve();
  if (!loading) {
    loading = new Promise(addLibraryScript).finally(() => {
      loading = null;
    });
  }
  return loading;
}

/* ---------- tokens ---------- */

// Opens Google's sign-in for an access token to the profile and read-only mail. `onToken` gets
// the token answer, `onError` the library's error when the sign-in window fails or is closed.
// REQUIRES: identityLoaded(). Throws what the library throws.
export function requestToken(clientId, onToken, onError) {
  const client = oauth2().initTokenClient({
    client_id: clientId,
    scope: 'openid email profile ' + SETTINGS.gmailReadScope,
    prompt: 'select_account',
    callback: onToken,
    error_callback: onError,
  });
  client.requestAccessToken();
}

// Asks Google to revoke `token` without waiting for the answer; does nothing while the library
// is not loaded. Never throws: the account is forgotten here whatever Google says.
export function revokeToken(token) {
  if (!identityLoaded()) return;
  try {
    oauth2().revoke(token, () => {});
  } catch (_) {
    // The token expires on its own within the hour.
  }
}
