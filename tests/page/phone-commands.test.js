// The phone-command interpreter: parsing as one table over every rule and its edges, then the
// carrying out of each kind of action against a device bridge that answers as the test says,
// and against the desktop's own answers.
const { test, expect, seed } = require('./harness');
const { stored } = require('./support/stored');

const NOT_DONE = 'אנדרואיד לא השלים את הפעולה. בדוק שההרשאה פעילה ושהמכשיר תומך בה.';

// [input, key, value] with null for "not a command".
const PARSE = [
  ['ווליום 40 אחוז', 'volume:40', 'עוצמת המדיה כוונה ל־40%.'],
  ['עוצמת הקול 7%', 'volume:7', 'עוצמת המדיה כוונה ל־7%.'],
  ['בהירות 05', 'brightness:5', 'בהירות המסך הוגדרה ל־05%.'],
  ['כוון את הבהירות ל 100 אחוזים', 'brightness:100', 'בהירות המסך הוגדרה ל־100%.'],
  ['בהירות 150', null],
  ['ווליום 1000', null],
  ['ווליום 150', null],
  ['טיימר ל־5 דקות', 'timer:300', 'בקשת הטיימר נשלחה לאפליקציית השעון.'],
  ['טיימר של 2 שעות', 'timer:7200', 'בקשת הטיימר נשלחה לאפליקציית השעון.'],
  ['טיימר 45 שניות', 'timer:45', 'בקשת הטיימר נשלחה לאפליקציית השעון.'],
  ['טיימר של 25 שעות', null],
  ['טיימר 0 דקות', null],
  ['השתק', 'volume:0', 'המדיה הושתקה.'],
  ['תשתיק', null],
  ['הגבר ווליום', 'louder', 'עוצמת המדיה הוגברה.'],
  ['תוריד את הקול', 'quieter', 'עוצמת המדיה הונמכה.'],
  ['קול', null],
  ['גימיני, פתח מצלמה', 'camera', 'המצלמה נפתחה.'],
  ['היי גימיני פתח את המצלמה', 'camera', 'המצלמה נפתחה.'],
  ['גימיני בוט, פתח מצלמה', 'camera', 'המצלמה נפתחה.'],
  ['בוט،  פתח מצלמה!', 'camera', 'המצלמה נפתחה.'],
  ['בבקשה פתח מצלמה', 'camera', 'המצלמה נפתחה.'],
  ['פקודת טלפון: חזור', 'screen:back', 'הפקודה הועברה למסך הפעיל.'],
  ['בצע פקודה - גלול למטה', 'screen:down', 'הפקודה הועברה למסך הפעיל.'],
  ['חזור?', 'screen:back', 'הפקודה הועברה למסך הפעיל.'],
  ['בבקשה גימיני, חזור', null],
  ['מסך הבית', 'screen:home', 'הפקודה הועברה למסך הפעיל.'],
  ['לחץ על חיפוש', 'screen:tap:חיפוש', 'מחפש את הכפתור במסך הקודם.'],
  ['הקלד שלום לכולם', 'screen:type:שלום לכולם', 'הטקסט נשלח לשדה הפעיל במסך הקודם.'],
  ['מחק קובץ', 'filePick', 'בחר את הקובץ. שמו יוצג לפני המחיקה.'],
  ['תמחק את הקבצים', null],
  ['ענה לשיחה', 'answer', 'נשלחה בקשת מענה למכשיר.'],
  ['סיים שיחה', 'hangup', 'השיחה נותקה.'],
  ['סיים את השיחה', 'hangup', 'השיחה נותקה.'],
  ['נתק', 'hangup', 'השיחה נותקה.'],
  ['תסיים שיחה', null],
  ['פתח את יומן שיחות', 'calls', 'החייגן נפתח.'],
  ['התקשר ל־0501234567', 'phone', '0501234567'],
  ['חייג אל מספר 03-1234567', 'phone', '03-1234567'],
  ['תתקשר לאמא', 'phone', 'אמא'],
  ['פתח טיימר', 'timer', 'מסך הטיימר נפתח.'],
  ['פתח הגדרות בלוטות', 'bluetooth', 'נפתח מסך ההגדרות המתאים.'],
  ['כבה WiFi', 'wifi', 'נפתח מסך ההגדרות המתאים.'],
  ['פתח הגדרות', 'settings', 'הגדרות הטלפון נפתחו.'],
  ['הפעל מצב טיסה', 'airplane', 'נפתח מסך ההגדרות המתאים.'],
  ['פתח מסך', 'display', 'נפתח מסך ההגדרות המתאים.'],
  ['הסר אפליקציה יוטיוב', 'uninstall', 'יוטיוב'],
  ['פתח גימייל', 'app', 'גימייל'],
  ['תפתח את האפליקציה כרום', 'app', 'כרום'],
  ['פתח את הדלת בבקשה', 'app', 'הדלת בבקשה'],
  ['מה השעה?', null],
  ['', null],
  ['   ', null],
];

test('parsePhoneCommand follows the rules in order', async ({ page }) => {
  const got = await page.evaluate((rows) => rows.map(([input]) => parsePhoneCommand(input)), PARSE);
  PARSE.forEach(([input, key, value], i) => {
    expect(got[i], input).toEqual(key === null ? null : { key, value });
  });
});

// The bridge answers `answers[action]` (or answers['*']); confirm answers `accept`. Resolves to
// { line, sent, asked } for one text given to runDevice.
async function runWith(page, text, answers, accept) {
  return page.evaluate(([t, a, ok]) => {
    const sent = [];
    const asked = [];
    window.nativeAction = (action) => {
      sent.push(action);
      return action in a ? a[action] : (a['*'] || '');
    };
    window.confirm = (q) => {
      asked.push(q);
      return ok;
    };
    try {
      return { line: runDevice(t), sent, asked, status: document.getElementById('phoneStatus').textContent };
    } finally {
      delete window.nativeAction;
    }
  }, [text, answers, accept]);
}

const CALL = 'להתקשר אל ';
const RESOLVE = [
  // [title, text, bridge answers, confirm, line, actions sent, confirmation asked]
  ['status ok', 'ווליום 40 אחוז', { '*': 'ok' }, true, 'עוצמת המדיה כוונה ל־40%.', ['volume:40']],
  ['write permission', 'בהירות 50', { '*': 'writePermission' }, true,
    'אפשר שינוי הגדרות מערכת וחזור על פקודת הבהירות.', ['brightness:50']],
  ['screen control disabled', 'גלול למעלה', { '*': 'enable' }, true,
    'כדי להפעיל פקודות מסך, פתח הרשאות ← נגישות והפעל את Vezizov AI · פקודות מסך.', ['screen:up']],
  ['other answer', 'פתח מצלמה', { '*': 'no' }, true, NOT_DONE, ['camera']],
  ['app by alias', 'פתח גימייל', { listApps: '[["Mail","com.google.android.gm"],["Clock","x.clock"]]', '*': 'ok' },
    true, 'האפליקציה נפתחה.', ['listApps', 'launch:com.google.android.gm']],
  ['app by label in any case', 'פתח clock', { listApps: '[["Clock","x.clock"]]', '*': 'ok' }, true,
    'האפליקציה נפתחה.', ['listApps', 'launch:x.clock']],
  ['uninstall', 'הסר אפליקציה יוטיוב', { listApps: '[["YouTube","com.google.android.youtube"]]', '*': 'ok' },
    true, 'בדוק את שם האפליקציה ואשר את ההסרה במסך אנדרואיד.', ['listApps', 'remove:com.google.android.youtube']],
  ['two apps of one name', 'פתח שעון', { listApps: '[["שעון","a.b"],["שעון","c.d"]]' }, true,
    'לא נמצאה אפליקציה אחת בשם שעון. נסה את השם המופיע במסך הבית.', ['listApps']],
  ['app list unavailable', 'פתח שעון', { listApps: 'not json' }, true,
    'רשימת האפליקציות אינה זמינה.', ['listApps']],
  ['number accepted, call started', 'התקשר ל־0501234567', { 'call:0501234567': 'ok' }, true,
    'החיוג התחיל.', ['call:0501234567'], [CALL + '0501234567 (0501234567)?']],
  ['number accepted, dialler', 'חייג 03-123 4567', { 'dial:031234567': 'ok' }, true,
    'המספר הועבר לחייגן. לחץ על חיוג כדי להתקשר.', ['call:031234567', 'dial:031234567'],
    [CALL + '03-123 4567 (031234567)?']],
  ['number refused', 'התקשר ל־0501234567', { '*': 'ok' }, false, 'החיוג בוטל.', [],
    [CALL + '0501234567 (0501234567)?']],
  ['one digit', 'התקשר ל־5', {}, true, 'מספר הטלפון לא זוהה.', []],
  ['sixteen digits', 'התקשר ל־1234567890123456', {}, true, 'מספר הטלפון לא זוהה.', []],
  ['name of one page contact', 'התקשר לאמא', { '*': '' }, true, NOT_DONE,
    ['contacts:אמא', 'call:0521111111', 'dial:0521111111'], [CALL + 'אמא (0521111111)?']],
  ['name shared by two contacts', 'התקשר לדני', { '*': 'ok' }, true,
    'יש כמה מספרים לאיש הקשר. אמור או הקלד את המספר הרצוי.', ['contacts:דני']],
  ['name from the device', 'התקשר לסבתא', { 'contacts:סבתא': '["+972 50-1"]', '*': 'ok' }, true,
    'החיוג התחיל.', ['contacts:סבתא', 'call:+972501'], [CALL + 'סבתא (+972501)?']],
  ['unknown name', 'התקשר לשכן', { 'contacts:שכן': '{}' }, true,
    'איש הקשר לא נמצא. בדוק הרשאת אנשי קשר או אמור את המספר.', ['contacts:שכן']],
];

test('resolveDevice carries each kind of command out', async ({ page }) => {
  await seed(page, {
    contacts: JSON.stringify([
      { id: 'a', name: 'אמא', phone: '052-111 1111' },
      { id: 'b', name: 'דני', phone: '0501' },
      { id: 'c', name: 'דני', phone: '0502' },
    ]),
  });
  for (const [title, text, answers, accept, line, sent, asked] of RESOLVE) {
    const r = await runWith(page, text, answers, accept);
    expect(r, title).toEqual({ line, status: line, sent, asked: asked || [] });
  }
});

test('on the desktop only a few actions are answered', async ({ page, pageErrors }) => {
  const lines = await page.evaluate(() => ['ווליום 40 אחוז', 'פתח גימייל', 'שלום לך']
    .map((t) => runDevice(t)));
  expect(lines).toEqual([NOT_DONE, 'לא נמצאה אפליקציה אחת בשם גימייל. נסה את השם המופיע במסך הבית.', null]);
  expect(pageErrors).toEqual([]);
});

test('confirmPickedFile deletes or cancels the picked file', async ({ page }) => {
  const r = await page.evaluate(() => {
    const sent = [];
    const asked = [];
    const alerts = [];
    window.nativeAction = (a) => {
      sent.push(a);
      return 'ok';
    };
    window.alert = (m) => alerts.push(m);
    window.confirm = (q) => {
      asked.push(q);
      return asked.length === 1;
    };
    confirmPickedFile('/sdcard/Download/report.pdf');
    confirmPickedFile('/sdcard/dir/');
    delete window.nativeAction;
    return { sent, asked, alerts };
  });
  expect(r.asked).toEqual(['למחוק את הקובץ report.pdf?', 'למחוק את הקובץ /sdcard/dir/?']);
  expect(r.sent).toEqual(['fileDelete', 'fileCancel']);
  expect(r.alerts).toEqual(['הקובץ נמחק.', 'המחיקה בוטלה.']);
});

test('with a device, a command typed in a bot chat is answered there without the service', async ({ page }) => {
  await seed(page, {});
  await page.evaluate(() => saveKey('gpt', 'sk-test'));
  const asked = [];
  await page.route('**/v1/chat/completions', (route) => {
    asked.push(route.request().url());
    return route.abort();
  });
  await page.evaluate(() => {
    window.nativeAction = (a) => (a === 'listApps' ? '[["וואטסאפ","com.whatsapp"]]' : '');
  });
  await page.evaluate(() => openChat('gpt'));
  await page.fill('#inp', 'פתח וואטסאפ');
  await page.press('#inp', 'Enter');
  const line = NOT_DONE;
  await expect(page.locator('#msgs .m')).toHaveText([/פתח וואטסאפ/, new RegExp(line)]);
  const h = await stored(page, 'h_gpt');
  expect(h.map((m) => [m.r, m.text, 'att' in m])).toEqual([['user', 'פתח וואטסאפ', false], ['bot', line, false]]);
  expect(asked).toEqual([]);
});

test('the command panel runs typed text', async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
  await page.click('#phoneOpen');
  await expect(page.locator('#phoneText')).toBeFocused();
  const st = page.locator('#phoneStatus');
  await page.click('#phoneRun');
  await expect(st).toHaveText('');
  await page.fill('#phoneText', 'שלום');
  await page.press('#phoneText', 'Enter');
  await expect(st).toHaveText('הפקודה לא זוהתה. נסה אחת מהדוגמאות המוצגות כאן.');
  await page.fill('#phoneText', 'ווליום 40 אחוז');
  await page.click('#phoneRun');
  await expect(st).toHaveText(NOT_DONE);
  await page.click('#closePhone');
  await expect(page.locator('#deviceBox')).not.toHaveAttribute('open', '');
  await page.click('#phoneOpen');
  await expect(st).toHaveText(NOT_DONE);
});
