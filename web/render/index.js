// Render: bubbles, rich answers with code boxes, the preview frame and file downloads.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { bubble, errMsg, note, scrollToEnd, time, typingOff, typingOn } from './bubble.js';
import { copyText, dlFile } from './files.js';
import { FENCE, fname, isHtml, parseParts, titleOf } from './parse.js';
import { openPreview } from './preview.js';
import { renderRich } from './rich.js';
import { growingAnswer } from './growing.js';
import { publish } from '../publish.js';

export {
  bubble, errMsg, jumpToEnd, note, revealMessage, scrollToEnd, time, typingOff, typingOn,
} from './bubble.js';
export { bindMessage, wireBubbleMenus } from './bubble-menu.js';
export { copyToClipboard, dlFile } from './files.js';
export { followEnd } from './follow.js';
export { drawHistory, drawTo } from './history.js';
export { growingAnswer } from './growing.js';
export { addMark, dropMark, onMarkAction } from './marks.js';
export { fname, titleOf } from './parse.js';
export { wirePreview } from './preview.js';
export { fillIsolated, isolate } from '../isolate.js';
export { plainLine, plainText } from './plain-text.js';
export { onApkButton } from './code-box.js';
export { showSaveState } from './save-mark.js';

publish({
  bubble, errMsg, note, scrollToEnd, time, typingOff, typingOn, copyText, dlFile, FENCE, fname,
  isHtml, parseParts, titleOf, openPreview, renderRich, growingAnswer,
});
