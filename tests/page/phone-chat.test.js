// Phone commands in a bot chat: on the desktop every message reaches the bot, sentences that
// start with a command word included; with a device's own nativeAction only a whole message that
// is one command is carried out, and a sentence still reaches the bot.
const { test, expect, seed } = require('./harness');
const { ANSWER, fakeService } = require('./gateway-fakes');
const { stored } = require('./support/stored');

// Ordinary requests to the bot that open with a word the command interpreter knows.
const SENTENCES = [
  'פתח לי מסעדה בתל אביב - תוכנית עסקית',
  'התקשר לאמא ותגיד לה שאני מאחר',
  'פתח את הדלת בבקשה, איך מתקנים ציר חורק?',
  'תפתח לי רשימת קניות לשבוע הבא',
  'הפעל את הדמיון ותכתוב לי סיפור על דרקון',
  'התקשר לבנק ותבקש החזר על העמלה, איך מנסחים את זה?',
  'חייג לי מספר אקראי בן שבע ספרות לדוגמה',
  'תתקשר לספק החשמל ותשאל למה החשבון גבוה - מה כדאי לומר?',
  'שלח לי רעיונות למתנת יום הולדת לאבא',
  'כתוב מייל לבוס שלי על יום חופש מחר',
  'הקלד לי טקסט לדוגמה על אביב בגליל, בערך שלוש פסקאות',
  'גלול למטה ברשימה של עשרת הסרטים הכי טובים והסבר את הבחירה',
  'חפש לי מתכון לשקשוקה עם פטה',
  'נווט אותי בין הפרקים של ספר בראשית, מה הסדר שלהם?',
  'לחץ על הנקודה החלשה בטיעון הזה: כל הברבורים לבנים',
  'מחק את הפסקה השנייה מהטקסט הקודם ותכתוב אותו מחדש',
  'הסר את המילים המיותרות מהמשפט: אני בעצם ממש באמת חושב שכן',
  'כבה את האור בחדר זה משל, מה הוא אומר?',
  'סיים את השיר שהתחלנו אתמול',
  'ענה לשאלה הבאה: כמה זה 17 כפול 23?',
  'נתק את הקשר בין שני המושגים האלה והסבר את ההבדל',
  'הגבר את הקצב של התוכנית שלי לריצה',
  'בהירות של כתיבה חשובה, איך משפרים אותה ב-30 אחוז?',
  'טיימר של 5 דקות זה מספיק לביצה רכה?',
  'השתק את הביקורת הפנימית - איך עושים את זה?',
  'פתח לי מסלול טיול בצפון ליומיים',
  'תפתח את הנושא של אנרגיה סולארית בבית',
  'הפעל שיקול דעת ותגיד לי אם כדאי לקנות רכב חשמלי',
  'פתח את המצלמה בראש, דמיין חוף ים ותאר אותו',
  'התקשר אל הרגשות שלך וכתוב שיר',
  'חייג אל העבר: מה קרה ב-1948?',
  'הסר אפליקציה מהטלפון או לא? מה היתרונות',
  'מחק קובץ מהמחשב בלינוקס, איזו פקודה?',
  'פתח הגדרות בלוטות\' במחשב עם ווינדוס, איך מגיעים?',
  'כבה את התראות הפייסבוק, איך עושים את זה באייפון?',
  'הפעל מצב טיסה בטיסה - חובה או המלצה?',
  'ווליום 40 אחוז זה חזק מדי לאוזניות?',
  'גלול למעלה ותזכיר לי מה אמרת קודם',
  'הקלד שלום בעשר שפות שונות',
  'לחץ על הכפתור האדום בסיפור המתח שתכתוב לי',
  'חפש את המילה הנכונה: אמביוולנטי או אמביוולנטית?',
  'נווט לתל אביב מחיפה ברכבת, כמה זמן לוקח?',
  'שלח לי תזכורת מחר - אפשר בכלל?',
  'כתוב פקודה בפייתון שמדפיסה שלום',
];
// Whole commands: on the desktop, where nothing can carry them out, they reach the bot too.
const COMMANDS = ['פתח גוגל', 'גלול למטה', 'הקלד שלום', 'פתח וואטסאפ', 'ווליום 40 אחוז'];

// A device bridge on window, answering `answers[action]` (else ''), recording what it was sent.
function installDevice(answers) {
  window.deviceSent = [];
  window.nativeAction = (action) => {
    window.deviceSent.push(action);
    return action in answers ? answers[action] : '';
  };
}

const DEVICE = {
  listApps: JSON.stringify([['וואטסאפ', 'com.whatsapp'], ['Clock', 'x.clock']]),
  'launch:com.whatsapp': 'ok',
  'screen:down': 'ok',
};

async function claudeChat(page) {
  await seed(page, {});
  await page.evaluate(() => saveKey('claude', 'test-key'));
  const calls = await fakeService(page, 'claude', (c, n) => ANSWER.claude('תשובה ' + n));
  await page.evaluate(() => openChat('claude'));
  return calls;
}

// Sends each text with the composer's Enter key, the next once the answer is in. Done in the
// page: a round trip per message would make the table slow.
async function sendAll(page, texts) {
  const unanswered = await page.evaluate(async (list) => {
    const answered = () => new Promise((resolve) => {
      let tries = 0;
      const check = () => (!busy || ++tries > 500 ? resolve() : setTimeout(check, 20));
      check();
    });
    const left = [];
    for (const text of list) {
      const inp = $('inp');
      inp.value = text;
      inp.dispatchEvent(new Event('input', { bubbles: true }));
      inp.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
      await answered();
      if (inp.value !== '') left.push(text);
    }
    return left;
  }, texts);
  expect(unanswered).toEqual([]);
}

// The user's words each request carried, last message of the history.
function askedTexts(calls) {
  return calls.map((c) => {
    const last = c.json.messages[c.json.messages.length - 1];
    const content = Array.isArray(last.content) ? last.content.map((p) => p.text || '').join('') : last.content;
    return content;
  });
}

test('on the desktop every message reaches the bot, sentences and commands alike', async ({ page, pageErrors }) => {
  expect(SENTENCES.length).toBeGreaterThanOrEqual(40);
  const calls = await claudeChat(page);
  const texts = [...SENTENCES, ...COMMANDS];
  await sendAll(page, texts);
  expect(askedTexts(calls)).toEqual(texts);
  const h = await stored(page, 'h_claude');
  expect(h.filter((m) => m.r === 'user').map((m) => m.text)).toEqual(texts);
  expect(pageErrors).toEqual([]);
});

test('with a device, a whole command is carried out and a sentence reaches the bot', async ({ page }) => {
  const calls = await claudeChat(page);
  await page.evaluate(installDevice, DEVICE);
  await sendAll(page, SENTENCES);
  expect(askedTexts(calls)).toEqual(SENTENCES);
  expect(await page.evaluate(() => window.deviceSent.filter((a) => a !== 'listApps' && !a.startsWith('contacts:'))))
    .toEqual([]);

  await page.fill('#inp', 'פתח וואטסאפ');
  await page.press('#inp', 'Enter');
  await page.fill('#inp', 'גלול למטה');
  await page.press('#inp', 'Enter');
  const n = 2 * SENTENCES.length;
  await expect(page.locator('#msgs .m:not(#typingBubble)')).toHaveCount(n + 4);
  await expect(page.locator('#msgs .m').nth(n + 1)).toContainText('האפליקציה נפתחה.');
  await expect(page.locator('#msgs .m').nth(n + 3)).toContainText('הפקודה הועברה למסך הפעיל.');
  expect(calls).toHaveLength(SENTENCES.length);
  expect(await page.evaluate(() => window.deviceSent.filter((a) => a.startsWith('launch:') || a.startsWith('screen:'))))
    .toEqual(['launch:com.whatsapp', 'screen:down']);
});

test('a name the device does not know, or a call to no contact, goes to the bot', async ({ page }) => {
  const calls = await claudeChat(page);
  await page.evaluate(installDevice, { ...DEVICE, 'contacts:דנה': '["0501234567"]' });
  await page.evaluate(() => { window.confirm = () => false; });
  await sendAll(page, ['פתח גוגל', 'התקשר לאמא']);
  expect(askedTexts(calls)).toEqual(['פתח גוגל', 'התקשר לאמא']);
  await page.fill('#inp', 'התקשר לדנה');
  await page.press('#inp', 'Enter');
  await expect(page.locator('#msgs .m').last()).toContainText('החיוג בוטל.');
  expect(calls).toHaveLength(2);
});

test('the command panel still runs commands on the desktop', async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
  await page.click('#phoneOpen');
  await page.fill('#phoneText', 'גלול למטה');
  await page.press('#phoneText', 'Enter');
  await expect(page.locator('#phoneStatus')).toHaveText('אנדרואיד לא השלים את הפעולה. בדוק שההרשאה פעילה ושהמכשיר תומך בה.');
  await page.fill('#phoneText', 'פתח לי מסעדה בתל אביב');
  await page.press('#phoneText', 'Enter');
  await expect(page.locator('#phoneStatus')).toHaveText('לא נמצאה אפליקציה אחת בשם לי מסעדה בתל אביב. נסה את השם המופיע במסך הבית.');
});
