// Google's user-info and Gmail services, asked with the access token. Provides fetchProfile and
// fetchUnread; each resolves to its value or rejects with an Error whose message is the text to
// show.

import { linkBase } from '../chat/index.js';
import { SETTINGS } from '../settings.js';

const VERIFY_FAILED = 'אימות נכשל';
const MAIL_REFUSED = 'יש לאשר את החיבור מחדש או להפעיל Gmail API';
const MAIL_UNREADABLE = 'לא ניתן לקרוא את תשובת Gmail';

async function getJson(address, token, refused, unreadable) {
  const res = await fetch(address, { headers: { Authorization: 'Bearer ' + token } });
  if (!res.ok) throw new Error(refused);
  try {
    return await res.json();
  } catch (_) {
    throw new Error(unreadable);
  }
}

// The signed-in account { email, name }. An answer without an email verifies nobody; a missing
// name is "".
export async function fetchProfile(token) {
  const address = linkBase(SETTINGS.googleUserInfo) + '/v1/userinfo';
  const info = await getJson(address, token, VERIFY_FAILED, VERIFY_FAILED);
  if (!info || typeof info.email !== 'string' || info.email === '') throw new Error(VERIFY_FAILED);
  return { email: info.email, name: typeof info.name === 'string' ? info.name : '' };
}

// The number of unread messages in the mailbox.
export async function fetchUnread(token) {
  const address = linkBase(SETTINGS.gmailApi) + '/gmail/v1/users/me/labels/UNREAD';
  const label = await getJson(address, token, MAIL_REFUSED, MAIL_UNREADABLE);
  const count = label && label.messagesUnread;
  if (!Number.isSafeInteger(count) || count < 0) throw new Error(MAIL_UNREADABLE);
  return count;
}
