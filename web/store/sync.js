// Tabs of the app tell each other which chat they wrote, so that each shows what the other sent.

const CHANNEL = 'vezizov-histories';

let channel = null;

export function listenToTabs(onChatWritten) {
  if (typeof BroadcastChannel !== 'function') return;
  channel = new BroadcastChannel(CHANNEL);
  channel.onmessage = (e) => {
    if (e.data && typeof e.data.chat === 'string') onChatWritten(e.data.chat);
  };
}

export function tellTabs(chat) {
  if (channel) channel.postMessage({ chat });
}
