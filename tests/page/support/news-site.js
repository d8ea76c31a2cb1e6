// A scripted news site for the channel page's tests: one loopback HTTP server per news source,
// on the ports the test build of the host points its news origins at (scripts/test.sh). Each
// source answers every path with what the test set for it: an RSS feed of given items or a
// status with an empty body (404 until the test sets anything).
const http = require('http');

const NEWS_PORTS = { kore: 47811, gizra: 47812, hm: 47813, emess: 47814, cat: 47815 };

function xml(text) {
  return String(text).replace(/[<>&"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

// An RSS 2.0 document; each item is { title, description, pubDate, enclosure: { url, type } }.
function rss(items) {
  const entries = items.map((it) => {
    const parts = [`<title>${xml(it.title)}</title>`];
    if (it.description !== undefined) parts.push(`<description>${xml(it.description)}</description>`);
    if (it.pubDate !== undefined) parts.push(`<pubDate>${xml(it.pubDate)}</pubDate>`);
    if (it.enclosure) {
      parts.push(`<enclosure url="${xml(it.enclosure.url)}" type="${xml(it.enclosure.type)}"/>`);
    }
    return `<item>${parts.join('')}</item>`;
  });
  return `<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>site</title>${entries.join('')}</channel></rss>`;
}

class NewsSite {
  constructor() {
    this.servers = [];
    this.answers = {};
    this.counts = {};
  }

  async start() {
    for (const [id, port] of Object.entries(NEWS_PORTS)) {
      const server = http.createServer((req, res) => this.answer(id, res));
      await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', resolve);
      });
      this.servers.push(server);
    }
    return this;
  }

  // Every later request of source `id` gets this feed.
  feed(id, items) {
    this.answers[id] = { status: 200, body: rss(items) };
  }

  // Every later request of source `id` gets this status and an empty body.
  fail(id, status = 500) {
    this.answers[id] = { status, body: '' };
  }

  requests(id) {
    return this.counts[id] || 0;
  }

  reset() {
    this.answers = {};
    this.counts = {};
  }

  answer(id, res) {
    this.counts[id] = (this.counts[id] || 0) + 1;
    const { status, body } = this.answers[id] || { status: 404, body: '' };
    res.writeHead(status, { 'Content-Type': 'application/rss+xml; charset=utf-8' });
    res.end(body);
  }

  async close() {
    this.reset();
    await Promise.all(this.servers.map((s) => new Promise((r) => {
      s.closeAllConnections();
      s.close(r);
    })));
  }
}

module.exports = { NewsSite };
