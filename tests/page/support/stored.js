// What the page keeps under a storage name, decoded: a chat's history (h_<chat>) as the
// conversation database holds it once the page's writes have ended (or, not yet moved, as the
// old key holds it), null for a chat never stored; any other name from local storage.
async function stored(page, key) {
  return page.evaluate(async (k) => {
    const raw = localStorage.getItem(k);
    if (!k.startsWith('h_')) return JSON.parse(raw);
    const kept = await storedHistory(k.slice(2));
    return kept === null && raw !== null ? JSON.parse(raw) : kept;
  }, key);
}

module.exports = { stored };
