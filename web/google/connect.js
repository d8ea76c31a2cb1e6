// Signing in with Google: the client-id prompt, the token request and the user-info check.
// Provides googleConnect. Every outcome ends in an alert; nothing is thrown out of a handler.

import { failureText } from '../failure-text.js';
import { homeTab, renderList } from '../home/index.js';
import { googleToken, setGoogleToken, storeClientId, storeProfile, storedClientId } from './account.js';
import {
  IDENTITY_LOAD_FAILED, identityLoaded, loadIdentity, requestToken,
} from './identity.js';
import { fetchProfile } from './services.js';

const CONNECT_FAILED = 'החיבור נכשל';

function clientIdPrompt() {
  return 'הזן OAuth Client ID מסוג Web application. יש להגדיר ב-Google Cloud את כתובת המקור ' +
    location.origin;
}

function firstText(...values) {
  return values.find((v) => typeof v === 'string' && v !== '') || '';
}

/* ---------- the library's answers ---------- */

// The token answer: checks the token against the user-info service, then keeps the profile.
// Only the sign-in whose token is still current may store: a later sign-in or a disconnect made
// while the check was under way wins.
async function onTokenAnswer(answer) {
  const a = answer || {};
  const token = firstText(a.access_token);
  if (!token) {
    alert(firstText(a.error_description, a.error) || CONNECT_FAILED);
    return;
  }
  setGoogleToken(token);
  try {
    const profile = await fetchProfile(token);
    if (googleToken !== token) return;
    storeProfile(profile);
    if (homeTab === 'updates') renderList();
    alert('חשבון אומת: ' + profile.email);
  } catch (err) {
    if (googleToken === token) setGoogleToken('');
    alert(failureText(err));
  }
}

// The sign-in window failed to open or was closed.
function onSignInError(err) {
  alert(firstText(err && err.type) || CONNECT_FAILED);
}

function startSignIn(clientId) {
  try {
    requestToken(clientId, onTokenAnswer, onSignInError);
  } catch (err) {
    alert(failureText(err));
  }
}

/* ---------- sign-in ---------- */

export function googleConnect() {
  const answer = prompt(clientIdPrompt(), storedClientId());
  const clientId = typeof answer === 'string' ? answer.trim() : '';
  if (!clientId) return;
  storeClientId(clientId);
  // Once loaded, the sign-in window opens straight from the click.
  if (identityLoaded()) startSignIn(clientId);
  else loadIdentity().then(() => startSignIn(clientId), () => alert(IDENTITY_LOAD_FAILED));
}
