// OPML, the list format news readers exchange: reading a reader's export (the browser's XML
// parser; feeds at any depth of nested outlines, each address once, entries without a usable
// address counted as skipped) and writing the user's sources as OPML 2.0.

// { feeds: [{ title, address }], skipped } from the text of an OPML file; null when the text is
// not an OPML document.
export function readOpml(text) {
  const doc = new DOMParser().parseFromString(String(text), 'application/xml');
  if (doc.getElementsByTagName('parsererror').length) return null;
  const root = doc.documentElement;
  if (!root || root.localName.toLowerCase() !== 'opml') return null;
  const feeds = [];
  const seen = new Set();
  let skipped = 0;
  for (const outline of root.getElementsByTagName('outline')) {
    const raw = outline.getAttribute('xmlUrl');
    const isFeed = raw !== null || /^(rss|atom)$/i.test(outline.getAttribute('type') || '');
    if (!isFeed) continue;  // a folder of feeds
    let address = '';
    try {
      const url = new URL(String(raw || '').trim());
      if (url.protocol === 'http:' || url.protocol === 'https:') address = url.href;
    } catch (_) {
      address = '';
    }
    if (!address) {
      skipped++;
      continue;
    }
    if (seen.has(address)) continue;
    seen.add(address);
    const title = (outline.getAttribute('title') || outline.getAttribute('text') || '').trim();
    feeds.push({ title: title || new URL(address).hostname, address });
  }
  return { feeds, skipped };
}

// The OPML 2.0 text of `sources` ({ title, address }).
export function writeOpml(sources, now = new Date()) {
  const doc = document.implementation.createDocument(null, 'opml', null);
  const opml = doc.documentElement;
  opml.setAttribute('version', '2.0');
  const head = doc.createElement('head');
  const title = doc.createElement('title');
  title.textContent = 'מקורות החדשות של Vezizov AI';
  const created = doc.createElement('dateCreated');
  created.textContent = now.toUTCString();
  head.append(title, created);
  const body = doc.createElement('body');
  for (const source of sources) {
    const outline = doc.createElement('outline');
    outline.setAttribute('type', 'rss');
    outline.setAttribute('text', source.title);
    outline.setAttribute('title', source.title);
    outline.setAttribute('xmlUrl', source.address);
    body.appendChild(outline);
  }
  opml.append(head, body);
  return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(doc) + '\n';
}
