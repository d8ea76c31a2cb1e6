// osName: the name of the operating system the page runs on, for the setup dialog's advice on
// where permissions are set. The browser's client hints are asked first, then its user agent.

const BY_AGENT = [
  [/Windows/, 'Windows'],
  [/Android/, 'Android'],
  [/CrOS/, 'ChromeOS'],
  [/iPhone|iPad/, 'iOS'],
  [/Mac OS X|Macintosh/, 'macOS'],
  [/Linux/, 'Linux'],
];

export function osName() {
  const hinted = navigator.userAgentData && navigator.userAgentData.platform;
  if (typeof hinted === 'string' && hinted !== '' && hinted !== 'Unknown') return hinted;
  const found = BY_AGENT.find(([re]) => re.test(navigator.userAgent));
  return found ? found[1] : 'מערכת ההפעלה';
}
