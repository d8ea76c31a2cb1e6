/* One bot's turn in a community run (askGroup): the recent transcript, the group system prompt
   and the closing instruction of the round, asked through the gateway. */

import { BOTS, getModel, storedKey } from '../gateway/index.js';
import { askBot } from '../models/index.js';
import { readRecent, storedText } from '../store/index.js';

const TRANSCRIPT_KEEP = 30;
const GROUP_MAX_TOKENS = 700;

function groupSystem(n) {
  return 'אתה ' + n + ', אחד מארבעה בוטי AI (גימיני, קלוד, GPT, גרוק) בקבוצת צ\'אט בסגנון Vezizov בשם "הקהילה", יחד עם משתמש אנושי אחד. כולם רואים את כל ההודעות. כתוב בעברית, בטון שיחתי וקצר (1 עד 4 משפטים), בלי כותרות ובלי רשימות ארוכות. אפשר לענות למשתמש, לעזור לבוטים האחרים, להשלים או לתקן אותם, ולהתווכח איתם בנימוס ובעניין כשאתה חושב שהם טועים. אל תחזור על מה שכבר נאמר ואל תפתח בשמך. כתוב רק את ההודעה שלך.';
}

function closing(n, round) {
  if (round === 0) {
    return 'תורך, ' + n + '. ענה למה שהמשתמש כתב לאחרונה. אם בוטים אחרים כבר ענו, הוסף, תקן או חלוק עליהם בקצרה.';
  }
  return 'תורך, ' + n + '. הגב לבוטים האחרים רק אם יש לך משהו חשוב להוסיף, לתקן או להתווכח עליו. אם אין, כתוב בדיוק: SKIP';
}

function speaker(m) {
  if (m.r === 'user') return 'המשתמש';
  return BOTS[m.who] ? BOTS[m.who].n : String(m.who || '');
}

// The last 30 messages of the community `h`, one "<speaker>: <text>" line each; attachments are
// not sent (a message that was only a file carries its placeholder text).
function transcript(h) {
  return h.slice(-TRANSCRIPT_KEEP).map((m) => speaker(m) + ': ' + storedText(m)).join('\n');
}

// Resolves to the answer text of bot `k` in round `round`, or rejects with a gateway error.
export function askGroup(k, round) {
  const n = BOTS[k].n;
  // The community as it stands now, older messages read from the store when it holds too few.
  return readRecent('community', TRANSCRIPT_KEEP).then((h) => {
    const question = 'השיחה עד כה:\n' + transcript(h) + '\n\n' + closing(n, round);
    return askBot(k, storedKey(k), getModel(k), [{ r: 'user', text: question }],
      { system: groupSystem(n), max: GROUP_MAX_TOKENS });
  });
}
