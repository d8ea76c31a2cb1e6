// A channel of one of the user's own sources (an id "u<number>"): its row has no logo, and its
// name, which the host keeps, is put in the header once the host has listed it.

const USER_ID = /^u[1-9][0-9]*$/;

export function isUserSourceId(id) {
  return USER_ID.test(id);
}

async function showName(spec) {
  try {
    const res = await fetch('/api/sources');
    const list = await res.json();
    const source = (list.sources || []).find((s) => s.id === spec.id);
    if (!source) return;
    spec.name = source.title;
    document.getElementById('name').textContent = source.title;
  } catch (_) {
    // The header keeps its general name; the items still come.
  }
}

export function userSpec(id) {
  const spec = { id, name: 'מבזקים', start: '', logo: '', user: true };
  showName(spec);
  return spec;
}
