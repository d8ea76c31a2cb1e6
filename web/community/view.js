/* The community's messages in place of its key card (showCommunity): the list under the banner
   that says where the community's messages go, at its end, with the send button's icon. */

import { showMessages, updBtn } from '../chat-screen/index.js';
import { drawHistory, jumpToEnd } from '../render/index.js';

const COMMUNITY_BANNER = 'ה-AI בקהילה רואים את כל ההודעות, עונים לך ומגיבים זה לזה. ההודעות נשלחות ישירות לשירותים באמצעות מפתחות ה-API שלך.';

export function showCommunity() {
  showMessages(false);
  drawHistory('community', COMMUNITY_BANNER);
  jumpToEnd();
  updBtn();
}
