// The channel page's source table: the same five rows, in the same order, as the rail's
// NEWS_SOURCES. The addresses come from the page's settings.

const sources = [
  { id: 'kore', name: 'כל רגע', logo: SETTINGS.newsKoreLogo },
  { id: 'gizra', name: 'הגזרה', logo: SETTINGS.newsGizraLogo },
  { id: 'hm', name: 'המחדש', logo: SETTINGS.newsHmLogo },
  { id: 'emess', name: 'אמס', logo: SETTINGS.newsEmessLogo },
  { id: 'cat', name: 'החתול השחור', logo: SETTINGS.newsCatLogo },
];

// The row named by the address fragment; the first row when the fragment names none.
function sourceFor(fragment) {
  const id = String(fragment || '').replace(/^#/, '');
  return sources.find((s) => s.id === id) || sources[0];
}
