// Shell: the element lookup, screens, theme, avatars, sprite icons, the open chat (cur), the
// home-list redraw hook, overlays (focus, Escape, modality) and the screen-reader announcer.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { COL, IMG, gav } from './avatars.js';
import { cur } from './current.js';
import { $, escapeAttr } from './dom.js';
import { show } from './screens.js';
import { applyTheme } from './theme.js';
import { publish, publishLive } from '../publish.js';

export { announce } from './announce.js';
export { COL, IMG, gav } from './avatars.js';
export { cur, setCur } from './current.js';
export { $, chatEl, escapeAttr } from './dom.js';
export { spriteIcon } from './icons.js';
export { closeOverlay, closeShown, isOverlayOpen, openOverlay } from './overlay.js';
export { moveFocusAmong } from './roving.js';
export { drawListWith, refreshList } from './list-refresh.js';
export { show } from './screens.js';
export { applyTheme } from './theme.js';
export { wireShell } from './wire.js';

publish({ COL, IMG, gav, $, escapeAttr, show, applyTheme });
publishLive({ cur: () => cur });
