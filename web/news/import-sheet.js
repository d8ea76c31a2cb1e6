// Importing a reader's list: the user picks an OPML file, the sheet shows the feeds found (those
// already in the list left out), the user keeps a subset, and each kept feed is added as any new
// source is, with its result on its own line.

import { addSource, problemText } from './host-sources.js';
import { readOpml } from './opml.js';
import { button, el, field, messageLine, openSheet } from './sheet.js';
import { loadSources, takeList, userSources } from './user-sources.js';

const NOT_OPML = 'הקובץ אינו קובץ OPML שאפשר לקרוא.';
const NOTHING_FOUND = 'לא נמצאו בקובץ ערוצים חדשים להוספה.';

function summary(found, skipped, already) {
  const parts = ['נמצאו ' + found + ' ערוצים חדשים.'];
  if (already) parts.push(already + ' כבר ברשימה.');
  if (skipped) parts.push(skipped + ' רשומות ללא כתובת תקינה לא ייובאו.');
  return parts.join(' ');
}

function fill(list, panel, close) {
  const have = new Set(userSources().map((s) => s.address));
  const fresh = list.feeds.filter((f) => !have.has(f.address));
  panel.appendChild(el('p', summary(fresh.length, list.skipped, list.feeds.length - fresh.length)));
  const rows = fresh.map((feed) => {
    const box = el('input');
    box.type = 'checkbox';
    box.checked = true;
    const [label] = field(feed.title, box);
    const address = el('span', feed.address);
    address.dir = 'ltr';
    address.style.cssText = 'display:block;font-size:12px;opacity:.75;overflow-wrap:anywhere';
    const result = el('span');
    const li = el('li');
    li.append(box, label, address, result);
    return { feed, box, result, li };
  });
  const listEl = el('ul');
  listEl.style.cssText = 'list-style:none;padding:0;max-height:40vh;overflow:auto';
  listEl.append(...rows.map((r) => r.li));
  const insideBox = el('input');
  insideBox.type = 'checkbox';
  const [insideLabel] = field('המקורות ברשת שלי (שרתים בבית או במשרד)', insideBox);
  const insideRow = el('div');
  insideRow.append(insideBox, insideLabel);
  const status = messageLine(false);
  let busy = false;

  async function addKept() {
    if (busy) return;
    busy = true;
    let added = 0;
    const kept = rows.filter((r) => r.box.checked && !r.done);
    for (const [i, row] of kept.entries()) {
      status.textContent = 'מוסיף ' + (i + 1) + ' מתוך ' + kept.length + '…';
      const r = await addSource(row.feed.address, insideBox.checked, row.feed.title);
      if (r.ok) {
        row.done = true;
        row.box.disabled = true;
        row.result.textContent = ' – נוסף';
        takeList(r.data);
        added++;
      } else {
        row.result.textContent = ' – ' + problemText(r.error);
      }
    }
    busy = false;
    status.textContent = 'נוספו ' + added + ' מתוך ' + kept.length + ' המקורות שנבחרו.';
  }

  if (!rows.length) {
    panel.append(el('p', NOTHING_FOUND), button('סגירה', close));
    return;
  }
  panel.append(listEl, insideRow, button('הוספת המקורות שנבחרו', addKept), status, button('סגירה', close));
}

// Reads `file` and opens the sheet with what it holds; a file that is not OPML is reported on
// `problem` and nothing is added.
async function importOpmlFile(file, problem, fallback) {
  let text = '';
  try {
    text = await file.text();
  } catch (_) {
    text = '';
  }
  const list = readOpml(text);
  if (!list) {
    problem.textContent = NOT_OPML;
    return;
  }
  problem.textContent = '';
  await loadSources();  // the list as the host has it now, to leave out what it already holds
  openSheet('ייבוא מקורות מקובץ OPML', (panel, close) => fill(list, panel, close), fallback);
}

// A file field that opens the import for the file chosen; clicking it shows the browser's picker.
export function opmlPicker(problem, fallback) {
  const input = el('input');
  input.type = 'file';
  input.accept = '.opml,.xml,text/xml,text/x-opml,application/xml';
  input.hidden = true;
  input.addEventListener('change', () => {
    const file = input.files && input.files[0];
    input.value = '';
    if (file) importOpmlFile(file, problem, fallback);
  });
  return input;
}
