const { startHost } = require('./host');

module.exports = async () => {
  const child = await startHost();
  process.env.VEZIZOV_HOST_PID = String(child.pid);
  globalThis.__vezizovHost = child;
};
