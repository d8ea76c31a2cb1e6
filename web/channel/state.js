// The channel page's state, one object shared by its modules. Everything runs on the page's one
// event thread.

export const state = {
  spec: null, // the source row chosen by the address fragment
  key: '', // this channel's storage key: "channel-4:" and the source id
  rows: [], // the rows in hand, at most 70
  onlyMedia: false, // the video filter
  received: false, // a live answer was accepted since the page loaded
  started: Date.now(), // load time, or the last press of the retry button
  cards: new Map(), // card key → the card built for it
  busy: false, // a request to the host is under way
};

export const LATE_MS = 15000;
export const POLL_MS = 60000;
