// Composer: the emoji and sticker panel, the pending attachment and the long press on the send
// button (the text field and the send button themselves are the chat screen's).
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { clearAtt, pendingAtt } from './attach.js';
import { EMOJIS, buildEmoji, buildStickers } from './picker.js';
import { publish, publishLive } from '../publish.js';

export { clearAtt, onAttach, pendingAtt, restoreAtt } from './attach.js';
export { wireComposer } from './input.js';
export { enterSends } from './enter-key.js';
export { closePicker } from './picker.js';
export { onLongPress, takeLongPress } from './press.js';

publish({ clearAtt, EMOJIS, buildEmoji, buildStickers });
publishLive({ pendingAtt: () => pendingAtt });
