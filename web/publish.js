// publish and publishLive: put a folder's contract names on window, where device code and the
// tests reach them. Everything else stays inside the modules.

// Plain names: functions, tables and constants, published once as they are.
export function publish(names) {
  Object.assign(window, names);
}

// State that changes while the page runs: window reads the current value through a getter.
export function publishLive(getters) {
  for (const [name, get] of Object.entries(getters)) {
    Object.defineProperty(window, name, { get, configurable: true, enumerable: true });
  }
}
