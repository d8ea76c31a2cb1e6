/* What the chat does when the stored histories change under it: a chat read again (start-up,
   another tab of the app wrote to it) is drawn again while it is open, and every ended write
   updates its messages' ticks and marks. The first failed write in a chat says there, once,
   what happened and what to do; a write that works again lets the next failure say so again. */

import { cardShown, chatScreenShown, cur } from '../chat-screen/index.js';
import { errMsg, showSaveState } from '../render/index.js';
import { refreshList } from '../shell/index.js';
import { onHistChanged, onSaveResult } from '../store/index.js';
import { showChat, showsMessages } from './messages.js';

const QUOTA_TEXT =
  'האחסון במכשיר מלא, ולכן הודעות שסומנו "לא נשמרה" לא נשמרו. הן נשארות כאן כל עוד הדף פתוח. ' +
  'כדי לשמור אותן, פנו מקום (נקו שיחות עם קבצים גדולים, או ייצאו גיבוי) והקישו "נסה שוב".';
const FAILED_TEXT =
  'הדפדפן לא איפשר לשמור הודעות במכשיר (מצב פרטי או אחסון חסום), ולכן הודעות שסומנו "לא נשמרה" ' +
  'לא נשמרו. הן נשארות כאן כל עוד הדף פתוח; הקישו "נסה שוב" כשהשמירה תתאפשר.';

const told = new Set();

function isQuota(error) {
  return !!error && (error.name === 'QuotaExceededError' ||
    (error.inner && error.inner.name === 'QuotaExceededError'));
}

function tellOnce(chat, error) {
  if (told.has(chat) || chat !== cur || !chatScreenShown() || cardShown()) return;
  told.add(chat);
  errMsg(isQuota(error) ? QUOTA_TEXT : FAILED_TEXT);
}

export function wireStoredChanges() {
  onHistChanged((chat) => {
    refreshList();
    if (chat === cur && chatScreenShown() && !cardShown() && showsMessages()) showChat();
  });
  onSaveResult((chat, messages, error) => {
    for (const m of messages) showSaveState(m);
    if (error) tellOnce(chat, error);
    else told.delete(chat);
  });
}
