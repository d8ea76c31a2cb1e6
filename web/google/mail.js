// The mail section of the updates tab: the account's state, connect and disconnect, and the
// unread check on demand. Provides renderMail and wireMail.

import { failureText } from '../failure-text.js';
import { featureButton, mailSectionWith, renderList } from '../home/index.js';
import { forgetProfile, googleToken, readProfile, setGoogleToken } from './account.js';
import { googleConnect } from './connect.js';
import { revokeToken } from './identity.js';
import { fetchUnread } from './services.js';

function accountLine(profile) {
  if (!profile) return 'חשבון Google אינו מחובר';
  if (googleToken) return 'חשבון מחובר: ' + profile.email;
  return 'חשבון קודם (נדרש אישור מחדש): ' + profile.email;
}

// The client id stays, as the proposal for the next sign-in.
function disconnect() {
  if (googleToken) revokeToken(googleToken);
  setGoogleToken('');
  forgetProfile();
  renderList();
}

async function showUnread(line) {
  try {
    line.textContent = 'הודעות שלא נקראו: ' + (await fetchUnread(googleToken));
  } catch (err) {
    line.textContent = failureText(err);
  }
}

export function renderMail(parent) {
  const profile = readProfile();
  const line = document.createElement('div');
  line.className = 'mailItem';
  line.textContent = accountLine(profile);
  parent.appendChild(line);
  featureButton(parent, 'חיבור / החלפת חשבון Google', googleConnect);
  if (profile) featureButton(parent, 'ניתוק חשבון', disconnect);
  if (googleToken) featureButton(parent, 'בדיקת הודעות שלא נקראו', () => showUnread(line));
}

// The updates tab draws this section between the news rail and the forum row.
export function wireMail() {
  mailSectionWith(renderMail);
}
