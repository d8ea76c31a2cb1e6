/* The Markdown parser of answers: parseMarkdown turns a text into markdown-it's token stream.
   CommonMark with tables, strikethrough, links found in plain text and the four delimiters of
   TeX formulas; raw HTML is not recognised, so it stays text. */

import MarkdownIt from 'markdown-it';
import { mathRules } from './math-rules.js';

const md = new MarkdownIt('default', {
  html: false,
  linkify: true,
  typographer: false,
});
md.use(mathRules);

export function parseMarkdown(text) {
  return md.parse(text, {});
}
