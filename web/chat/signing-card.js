/* The signing section of the key card (signingCard): whether the package builder has a signing
   identity and which certificate it is, export of the identity to a file and import of one from
   a file, so that packages built on another machine keep updating the same apps. An identity
   file made for an older version (the same JSON form) imports as it is. */

import { apkIdentityFile, apkReadIdentityFile } from '../apk/index.js';
import { failureText } from '../failure-text.js';
import { hasSigningIdentity, loadSigningIdentity } from '../gateway/index.js';
import { dlFile } from '../render/index.js';
import { chatEl } from '../shell/index.js';
import { certFingerprint, importIdentity } from './signing.js';

const IDENTITY_FILE_NAME = 'vezizov-apk-identity.json';
const NONE_YET = 'עדיין אין זהות חתימה. היא תיווצר בבניית ה-APK הראשונה, או שתייבא כאן קובץ זהות קיים.';
const KEPT = 'החבילות נחתמות בתעודה שטביעת האצבע שלה (SHA-256):';
const WHY = 'אפליקציה מתעדכנת רק מחבילה שנחתמה באותה זהות. כדי לבנות עדכונים במחשב אחר, ייצא את הזהות לקובץ וייבא אותו שם. הקובץ מכיל את המפתח הפרטי: שמור אותו במקום בטוח ואל תשתף אותו.';
const REPLACE = 'להחליף את זהות החתימה השמורה? אפליקציות שנבנו בזהות הנוכחית לא יתעדכנו מחבילות שייחתמו בזהות המיובאת.';
const IMPORTED = 'זהות החתימה יובאה. חבילות חדשות ייחתמו בה.';
const SAME = 'זהות החתימה הזו כבר שמורה.';
const EXPORTED = 'קובץ הזהות הורד. שמור אותו במקום בטוח.';

function button(id, text) {
  const b = chatEl('button', 'btn2', text);
  b.id = id;
  b.type = 'button';
  return b;
}

// The status lines: the fingerprint of the kept identity, or that there is none yet.
async function showStatus(card) {
  const status = card.querySelector('#sStatus');
  const exportButton = card.querySelector('#sExport');
  let record = null;
  try {
    record = await loadSigningIdentity();
  } catch (e) {
    status.replaceChildren(chatEl('p', '', failureText(e)));
    exportButton.disabled = true;
    return;
  }
  exportButton.disabled = !record;
  if (!record) {
    status.replaceChildren(chatEl('p', '', NONE_YET));
    return;
  }
  const print = chatEl('p', 'sPrint', certFingerprint(record).match(/../g).join(':'));
  print.dir = 'ltr';
  status.replaceChildren(chatEl('p', '', KEPT), print);
}

function say(card, text, isError) {
  card.querySelector('#sMsg').textContent = isError ? '' : text;
  card.querySelector('#sErr').textContent = isError ? text : '';
}

async function exportIdentity(card) {
  try {
    const record = await loadSigningIdentity();
    if (!record) return;
    dlFile(new Blob([apkIdentityFile(record)], { type: 'application/json' }), IDENTITY_FILE_NAME);
    say(card, EXPORTED, false);
  } catch (e) {
    say(card, failureText(e), true);
  }
}

// The kept identity, or null when there is none or it can no longer be opened.
async function keptIdentity() {
  try {
    return await loadSigningIdentity();
  } catch (_) {
    return null;
  }
}

async function importFile(card, file) {
  say(card, '', false);
  try {
    const record = apkReadIdentityFile(await file.text());
    const kept = hasSigningIdentity() ? await keptIdentity() : null;
    if (kept && kept.cert === record.cert) {
      say(card, SAME, false);
      return;
    }
    if (kept && !confirm(REPLACE)) return;
    await importIdentity(record);
    say(card, IMPORTED, false);
  } catch (e) {
    say(card, failureText(e), true);
  }
  await showStatus(card);
}

export function signingCard() {
  const card = chatEl('div', 'card');
  card.id = 'signCard';
  const status = chatEl('div');
  status.id = 'sStatus';
  const file = chatEl('input');
  file.id = 'sFile';
  file.type = 'file';
  file.accept = '.json,application/json';
  file.hidden = true;
  const exportButton = button('sExport', 'ייצוא זהות לקובץ');
  exportButton.disabled = true;
  const importButton = button('sImport', 'ייבוא זהות מקובץ');
  const msg = chatEl('div', 'kMsg');
  msg.id = 'sMsg';
  msg.setAttribute('role', 'status');
  const err = chatEl('div', 'kErr');
  err.id = 'sErr';
  err.setAttribute('role', 'alert');
  card.append(chatEl('h3', '', 'חתימת אפליקציות (APK)'), status, chatEl('p', '', WHY),
    exportButton, importButton, file, msg, err);
  exportButton.addEventListener('click', () => exportIdentity(card));
  importButton.addEventListener('click', () => file.click());
  file.addEventListener('change', () => {
    const chosen = file.files && file.files[0];
    file.value = '';
    if (chosen) importFile(card, chosen);
  });
  showStatus(card);
  return card;
}
