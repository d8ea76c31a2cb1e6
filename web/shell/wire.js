// wireShell: attaches the shell's own handlers. Called once from the start-up sequence.

import { wireBack } from './back.js';
import { wireOverlays } from './overlay.js';

export function wireShell() {
  wireOverlays();
  wireBack();
}
