// wireShell: attaches the shell's own handlers and fills what the shell takes from SETTINGS.
// Called once from the start-up sequence.

import { fillIsolated } from '../isolate.js';
import { SETTINGS, isPlaceholder, unsetLine } from '../settings.js';
import { $ } from './dom.js';
import { wireOverlays } from './overlay.js';
import { toggleTheme } from './theme.js';

// An unset credit link opens nothing: the line under it says which setting to fill in.
function wireCreditLink() {
  const link = $('creditLink');
  if (!isPlaceholder(SETTINGS.creditLink)) {
    link.href = SETTINGS.creditLink;
    return;
  }
  link.href = '#';
  link.addEventListener('click', (e) => {
    e.preventDefault();
    const line = link.closest('.credit');
    if (line.nextElementSibling && line.nextElementSibling.classList.contains('unsetNotice')) return;
    const notice = document.createElement('p');
    notice.className = 'unsetNotice';
    notice.dir = 'rtl';
    notice.setAttribute('role', 'status');
    fillIsolated(notice, unsetLine('כתובת הקרדיט', 'creditLink', SETTINGS.creditLink));
    line.after(notice);
  });
}

export function wireShell() {
  $('themeBtn').addEventListener('click', toggleTheme);
  wireCreditLink();
  wireOverlays();
}
