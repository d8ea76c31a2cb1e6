// The news folder's sheets (adding a source, managing the list, importing a reader's list): a
// modal panel built on demand in the shell's sheet style, opened and closed through the shell's
// overlays, so focus, Escape and the rest of the page's inertness behave as in every sheet.

import { closeOverlay, openOverlay } from '../shell/index.js';

let counter = 0;

export function el(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  if (className) node.className = className;
  return node;
}

export function button(text, onClick, className = 'btn') {
  const b = el('button', text, className);
  b.type = 'button';
  b.addEventListener('click', onClick);
  return b;
}

// A labelled control: the label, then the control, for the sheet's form.
export function field(labelText, control) {
  const label = el('label', labelText);
  control.id = control.id || 'newsField' + (++counter);
  label.htmlFor = control.id;
  return [label, control];
}

// A line for what went wrong (announced at once) or for progress (announced politely).
export function messageLine(alert) {
  const p = el('p', '', 'unsetNotice');
  p.setAttribute('role', alert ? 'alert' : 'status');
  return p;
}

// Opens a new sheet titled `title`; `fill(panel, close)` builds its content. Gives `close`.
export function openSheet(title, fill, fallback) {
  const sheet = el('div', undefined, 'sheet');
  sheet.style.display = 'none';
  const panel = el('div', undefined, 'sp');
  panel.dir = 'rtl';
  panel.setAttribute('role', 'dialog');
  panel.setAttribute('aria-modal', 'true');
  const heading = el('h3', title);
  heading.id = 'newsSheetTitle' + (++counter);
  panel.setAttribute('aria-labelledby', heading.id);
  panel.appendChild(heading);
  sheet.appendChild(panel);
  document.body.appendChild(sheet);
  const close = () => closeOverlay(sheet);
  sheet.addEventListener('click', (e) => {
    if (e.target === sheet) close();
  });
  fill(panel, close);
  openOverlay(sheet, {
    modal: true,
    show: () => { sheet.style.display = 'flex'; },
    hide: () => { sheet.remove(); },
    fallback,
  });
  return close;
}
