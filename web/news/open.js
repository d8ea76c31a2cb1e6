// A channel's frame: the channel page of one source, for the updates screen to show (the home
// folder places it, replacing whatever its frame host held, which ends that page).

import { newsSource } from './sources.js';
import { userOutlet } from './user-sources.js';

// The frame of the source with that id, or null when there is none.
export function channelFrame(id) {
  const source = newsSource(id) || userOutlet(id);
  if (!source) return null;
  const frame = document.createElement('iframe');
  frame.src = 'news.html#' + source.id;
  frame.title = source.name;
  frame.style.cssText = 'width:100%;height:100%;border:0;display:block';
  return frame;
}
