// Shell: the element lookup, screens, avatars, sprite icons, the home-list redraw hook, overlays
// (focus, Escape, modality) and the screen-reader announcer.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { COL, IMG, gav } from './avatars.js';
import { $, escapeAttr } from './dom.js';
import { show } from './screens.js';
import { publish } from '../publish.js';

export { announce } from './announce.js';
export { onBack } from './back.js';
export { markOpened } from './history-entries.js';
export { COL, IMG, gav } from './avatars.js';
export { $, chatEl, escapeAttr } from './dom.js';
export { spriteIcon } from './icons.js';
export { closeOverlay, closeShown, isOverlayOpen, openOverlay } from './overlay.js';
export { moveFocusAmong } from './roving.js';
export { drawListWith, focusListRow, refreshList } from './list-refresh.js';
export { show, sidePaneShown } from './screens.js';
export { wireShell } from './wire.js';

publish({ COL, IMG, gav, $, escapeAttr, show });
