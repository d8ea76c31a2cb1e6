// Adding a source: the user gives a site's or a feed's address (and says whether it is on their
// own network); the host checks it and shows the feed's title and first items; only the
// confirmation adds it.

import { addSource, previewSource, problemText, typedAddress } from './host-sources.js';
import { button, el, field, messageLine, openSheet } from './sheet.js';
import { takeList } from './user-sources.js';

const CHECKING = 'בודק את הכתובת…';
const ADDING = 'מוסיף את המקור…';

function previewBox() {
  const box = el('div');
  box.hidden = true;
  const title = el('h4');
  const items = el('ul');
  box.append(el('p', 'נמצא ערוץ:'), title, items);
  return { box, title, items };
}

function fill(panel, close) {
  panel.appendChild(el('p', 'כתובת של אתר חדשות או של ערוץ RSS או Atom. לפני ההוספה יוצגו שם הערוץ והידיעות הראשונות שלו.'));
  const form = el('div', undefined, 'form');
  const address = el('input');
  address.type = 'text';
  address.dir = 'ltr';
  address.inputMode = 'url';
  address.autocomplete = 'off';
  address.placeholder = 'https://';
  const insideBox = el('input');
  insideBox.type = 'checkbox';
  const insideRow = el('div');
  const [insideLabel] = field('מקור ברשת שלי (שרת בבית או במשרד)', insideBox);
  insideRow.append(insideBox, insideLabel);
  const status = messageLine(false);
  const problem = messageLine(true);
  const preview = previewBox();
  const name = el('input');
  name.type = 'text';
  name.autocomplete = 'off';
  const nameFields = field('שם המקור', name);
  const confirm = button('הוספה', onConfirm);
  const namePart = el('div', undefined, 'form');
  namePart.append(...nameFields, confirm);
  preview.box.appendChild(namePart);
  let found = null;
  let busy = false;

  function say(text, isProblem) {
    status.textContent = isProblem ? '' : text;
    problem.textContent = isProblem ? text : '';
  }

  async function onCheck() {
    if (busy) return;
    const wanted = typedAddress(address.value);
    found = null;
    preview.box.hidden = true;
    if (!wanted) {
      say(problemText('empty'), true);
      address.focus();
      return;
    }
    busy = true;
    say(CHECKING, false);
    const r = await previewSource(wanted, insideBox.checked);
    busy = false;
    if (!r.ok) {
      say(problemText(r.error), true);
      return;
    }
    found = r.data;
    say('', false);
    preview.title.textContent = found.title;
    preview.items.replaceChildren(...found.items.map((item) => el('li', item.text)));
    name.value = found.title;
    preview.box.hidden = false;
    name.focus();
  }

  async function onConfirm() {
    if (busy || !found) return;
    busy = true;
    say(ADDING, false);
    const r = await addSource(found.address, insideBox.checked, name.value.trim() || found.title);
    busy = false;
    if (!r.ok) {
      say(problemText(r.error), true);
      return;
    }
    takeList(r.data);
    close();
  }

  address.addEventListener('input', () => {
    found = null;
    preview.box.hidden = true;
  });
  address.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && !e.isComposing) {
      e.preventDefault();
      onCheck();
    }
  });
  form.append(...field('כתובת האתר או הערוץ', address), insideRow, button('בדיקה', onCheck));
  panel.append(form, status, problem, preview.box, button('ביטול', close));
}

export function openAddSheet(fallback) {
  openSheet('הוספת מקור חדשות', fill, fallback);
}
