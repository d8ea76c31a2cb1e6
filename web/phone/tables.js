/* The interpreter's tables: commandSettings (settings screens, searched anywhere in the text,
   first found wins), screenActions (whole commands for the active screen) and APP_ALIASES (app
   names that stand for a package id). */

export const commandSettings = [
  [/בלוטו[טת]׳?|בלוטות|bluetooth/i, 'bluetooth'],
  [/וויי?\s*פיי?|וייפיי?|wi[ -]?fi/i, 'wifi'],
  [/ווליום|עוצמת קול|צליל|שמע/, 'sound'],
  [/בהירות|תצוגה|מסך/, 'display'],
  [/מיקום|gps/i, 'location'],
  [/יישומים|אפליקציות/, 'apps'],
  [/אחסון/, 'storage'],
  [/אבטחה/, 'security'],
  [/סוללה/, 'battery'],
  [/נגישות/, 'accessibility'],
  [/טיסה/, 'airplane'],
  [/רשת|אינטרנט/, 'wireless'],
  [/תאריך|שעה/, 'date'],
];

export const screenActions = {
  'מסך הבית': 'home',
  'חזור הביתה': 'home',
  'חזור אחורה': 'back',
  'חזור': 'back',
  'הצג יישומים אחרונים': 'recent',
  'אפליקציות אחרונות': 'recent',
  'פתח התראות': 'notifications',
  'פתח הגדרות מהירות': 'quick',
  'תפריט כיבוי': 'power',
  'נעל את המסך': 'lock',
  'צלם מסך': 'screenshot',
  'גלול למטה': 'down',
  'גלול למעלה': 'up',
};

export const APP_ALIASES = {
  'vezizov': 'com.vezizov',
  'גימייל': 'com.google.android.gm',
  'כרום': 'com.android.chrome',
  'יוטיוב': 'com.google.android.youtube',
  'מפות': 'com.google.android.apps.maps',
};
