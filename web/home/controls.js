// The home screen's own buttons: the theme switch, the phone commands' button and the credit
// link (wireHomeControls), and the permissions button, whose dialog the Google folder above
// opens (onPermissionsButton).

import { fillIsolated } from '../isolate.js';
import { commandPanel } from '../phone/index.js';
import { SETTINGS, isPlaceholder, unsetLine } from '../settings.js';
import { $ } from '../shell/index.js';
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

export function wireHomeControls() {
  $('themeBtn').addEventListener('click', toggleTheme);
  $('phoneOpen').addEventListener('click', commandPanel);
  wireCreditLink();
}

export function onPermissionsButton(fn) {
  $('openPerm').addEventListener('click', fn);
}
