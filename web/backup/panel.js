// The storage and backup section of the setup dialog: the storage line, shown again each time
// the dialog opens, and the export and import buttons with the line that says what they did.

import { failureText } from '../failure-text.js';
import { dlFile } from '../render/index.js';
import { $, refreshList } from '../shell/index.js';
import { BackupError } from './format.js';
import { backupName, writeBackup } from './export.js';
import { readBackup } from './import.js';
import { storageUse } from './usage.js';

const KEYS_INCLUDED =
  'הקובץ כולל את מפתחות ה-API שלך כטקסט גלוי: כל מי שיקבל אותו יוכל להשתמש בהם. שמרו אותו במקום בטוח.';
const KEYS_LEFT_OUT = 'מפתחות ה-API לא נכללו.';

let settingsTaken = () => {};

// `fn()` runs after an import took settings in, for what shows them at once (the theme).
export function onSettingsTaken(fn) {
  settingsTaken = fn;
}

function setStatus(text) {
  $('backupStatus').textContent = text;
}

function setBusy(busy) {
  $('exportBackup').disabled = busy;
  $('importBackup').disabled = busy;
}

// Shows the storage line again; a browser that refuses to tell leaves the last one.
export function showStorageUse() {
  storageUse().then((s) => {
    $('storageUse').textContent = s.use;
    $('storageKept').textContent = s.kept;
  }, () => {});
}

function exportedText(r) {
  return 'הגיבוי נשמר: ' + r.chats + ' שיחות, ' + r.messages + ' הודעות, ' + r.files +
    ' קבצים מצורפים. ' + (r.keys ? KEYS_INCLUDED : KEYS_LEFT_OUT);
}

function importedText(r) {
  let text = 'הייבוא הסתיים: נוספו ' + r.added + ' הודעות ב-' + r.chats + ' שיחות';
  if (r.present) text += ' (' + r.present + ' הודעות כבר היו כאן ולא שוכפלו)';
  text += '; נוספו ' + r.contacts + ' אנשי קשר, ' + r.settings + ' הגדרות';
  return text + (r.keys ? ' ו-' + r.keys + ' מפתחות API.' : '.');
}

async function exportBackup() {
  setBusy(true);
  setStatus('מכין את הגיבוי...');
  try {
    const r = await writeBackup($('exportKeys').checked);
    dlFile(r.file, backupName());
    setStatus(exportedText(r));
  } catch (e) {
    setStatus('הגיבוי לא נוצר: לא ניתן לקרוא את השיחות מהאחסון (' + failureText(e) + ').');
  } finally {
    setBusy(false);
    showStorageUse();
  }
}

async function importBackup(file) {
  setBusy(true);
  setStatus('קורא את קובץ הגיבוי...');
  try {
    const done = await readBackup(file);
    if (done.settings) settingsTaken();
    setStatus(importedText(done));
  } catch (e) {
    setStatus(e instanceof BackupError ? e.message
      : 'הייבוא נעצר: האחסון סירב לשמור (' + failureText(e) + '). מה שנשמר עד כאן נשאר.');
  } finally {
    setBusy(false);
    refreshList();
    showStorageUse();
  }
}

export function wireBackup() {
  $('exportBackup').addEventListener('click', exportBackup);
  $('importBackup').addEventListener('click', () => $('importFile').click());
  $('importFile').addEventListener('change', () => {
    const file = $('importFile').files[0];
    $('importFile').value = '';
    if (file) importBackup(file);
  });
}
