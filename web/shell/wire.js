// wireShell: attaches the shell's own handlers and fills what the shell takes from SETTINGS.
// Called once from the start-up sequence.

import { SETTINGS } from '../settings.js';
import { $ } from './dom.js';
import { toggleTheme } from './theme.js';

export function wireShell() {
  $('themeBtn').addEventListener('click', toggleTheme);
  $('creditLink').href = SETTINGS.creditLink;
}
