const { startHost } = require('./host');
const { startStandIns } = require('./ai-stand-ins');

module.exports = async () => {
  const child = await startHost();
  process.env.VEZIZOV_HOST_PID = String(child.pid);
  globalThis.__vezizovHost = child;
  globalThis.__vezizovStandIns = await startStandIns();
};
