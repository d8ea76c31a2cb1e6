// The gateway's prompts: HTML_HINT, sent as system prompt with every private question, and the
// deep and APK mode texts that systemPrompt adds to it.

// Sent as system prompt with every private question.
export const HTML_HINT = 'כשהמשתמש מבקש ליצור דף, אתר, אפליקציה, משחק או כלי, החזר קובץ HTML יחיד ושלם (CSS ו-JS בתוכו) בתוך בלוק קוד ```html אחד, כדי שיוכל להוריד אותו.';

// Added in deep mode.
export const DEEP = 'מצב מעמיק: אל תמהר. לפני שאתה עונה, חשוב לעומק ובחן את הבקשה מכל הכיוונים האפשריים: נתח מה בדיוק נדרש, שקול כמה גישות חלופיות, הערך את החוזקות והחולשות של כל אחת, בדוק את עצמך ותקן טעויות. אם הבקשה היא ליצירה (קוד, טקסט, רעיון, עיצוב, תוכנית ועוד), פתח בניתוח מפורט של הכיוונים, השיקולים וההחלטה שלך, ואז הצג תחת הכותרת "התוצאה" את התוצאה הטובה, המלאה והמדויקת ביותר שאפשר. אם זו שאלה, תן תשובה מעמיקה, מסודרת ומבוססת.';

// Added in APK mode.
export const APK_PROMPT = 'צור את האפליקציה כקובץ HTML יחיד בבלוק ```html אחד: מותאם לנייד ולמסך מלא ב-WebView, כל ה-CSS וה-JS בפנים, בלי קבצים חיצוניים, בלי alert/confirm, נתונים ב-localStorage, שם האפליקציה בתג title.';
