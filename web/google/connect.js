// Signing in with Google (googleConnect): the sign-in dialog explains the client id and where to
// make one, checks the form of the id typed in, and shows every outcome in its own lines: the
// library's or the service's errors, and the account verified. Nothing is thrown out of a
// handler.

import { failureText } from '../failure-text.js';
import { homeTab, renderList } from '../home/index.js';
import { $, markOpened } from '../shell/index.js';
import { googleToken, setGoogleToken, storeClientId, storeProfile, storedClientId } from './account.js';
import {
  IDENTITY_LOAD_FAILED, identityLoaded, loadIdentity, requestToken,
} from './identity.js';
import { fetchProfile } from './services.js';

const CONNECT_FAILED = 'החיבור נכשל';
const NO_CLIENT_ID = 'יש להדביק את מזהה הלקוח.';
const BAD_CLIENT_ID =
  'זה אינו מזהה לקוח: מזהה נראה כמו ‎123456789012-abc123.apps.googleusercontent.com‎ (מספר, מקף, אותיות וספרות, ובסופו ‎.apps.googleusercontent.com‎).';
const WAITING = 'ממתין לחלון ההתחברות של Google…';
// A Web application client id: the project number, a dash, the client's own letters and digits.
const CLIENT_ID_FORM = /^\d+-[a-z0-9]+\.apps\.googleusercontent\.com$/i;

function firstText(...values) {
  return values.find((v) => typeof v === 'string' && v !== '') || '';
}

/* ---------- the dialog's lines ---------- */

function showError(text) {
  $('signInStatus').textContent = '';
  $('signInError').textContent = text;
}

function showStatus(text) {
  $('signInError').textContent = '';
  $('signInStatus').textContent = text;
}

/* ---------- the library's answers ---------- */

// The token answer: checks the token against the user-info service, then keeps the profile.
// Only the sign-in whose token is still current may store: a later sign-in or a disconnect made
// while the check was under way wins.
async function onTokenAnswer(answer) {
  const a = answer || {};
  const token = firstText(a.access_token);
  if (!token) {
    showError(firstText(a.error_description, a.error) || CONNECT_FAILED);
    return;
  }
  setGoogleToken(token);
  try {
    const profile = await fetchProfile(token);
    if (googleToken !== token) return;
    storeProfile(profile);
    if (homeTab === 'updates') renderList();
    showStatus('חשבון אומת: ' + profile.email);
  } catch (err) {
    if (googleToken === token) setGoogleToken('');
    showError(failureText(err));
  }
}

// The sign-in window failed to open or was closed.
function onSignInError(err) {
  showError(firstText(err && err.type) || CONNECT_FAILED);
}

function startSignIn(clientId) {
  try {
    showStatus(WAITING);
    requestToken(clientId, onTokenAnswer, onSignInError);
  } catch (err) {
    showError(failureText(err));
  }
}

/* ---------- the dialog ---------- */

function clientIdError(id) {
  if (id === '') return NO_CLIENT_ID;
  return CLIENT_ID_FORM.test(id) ? '' : BAD_CLIENT_ID;
}

function submit() {
  const clientId = $('signInClient').value.trim();
  const problem = clientIdError(clientId);
  if (problem) {
    showError(problem);
    $('signInClient').focus();
    return;
  }
  storeClientId(clientId);
  // Once loaded, the sign-in window opens straight from the click.
  if (identityLoaded()) startSignIn(clientId);
  else loadIdentity().then(() => startSignIn(clientId), () => showError(IDENTITY_LOAD_FAILED));
}

// Opens the dialog with the id last entered. Nothing is loaded from Google before the user asks.
export function googleConnect() {
  const dialog = $('signIn');
  $('signInOrigin').textContent = location.origin;
  $('signInClient').value = storedClientId();
  showError('');
  if (!dialog.open) {
    dialog.showModal();
    markOpened();
  }
  $('signInClient').focus();
}

export function wireSignIn() {
  $('signInGo').addEventListener('click', submit);
  $('signInClose').addEventListener('click', () => $('signIn').close());
  $('signInClient').addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing) return;
    e.preventDefault();
    submit();
  });
}
