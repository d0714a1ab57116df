// The page's one state: what the operator opened, typed and chose, and what
// the core said about it. The controls write here when they change; every
// run reads its inputs from here, never back from the page.
import { WORDS, initialLanguage } from './i18n.js';

export const state = {
  lang: initialLanguage(navigator.languages || [navigator.language]),
  ini: {
    // The opened SCC.INI while it is compiled from its own bytes.
    file: null, // { name, bytes }
    origin: 'text', // 'bytes' | 'text' | 'par' | 'link'
  },
  // The INI's date and time as the compile stores it; null for none.
  date: { stamp: null, origin: 'edit' }, // origin: 'file' | 'edit' | 'par' | 'hand' | 'none'
  pwd: {
    lines: ['', ''],
    file: null, // { name, bytes } while the opened SCC.PWD is unchanged
    origin: 'none', // 'none' | 'file' | 'typed' | 'par'
  },
  ports: { kind: 'none', sim: 'user@0x300/4' },
  openedPar: null, // { name, bytes } for the diff
  help: null, // { name, bytes, indexed }
  // What the core gave at the start: the keywords, the block's layout and
  // the largest files lint takes (a help file, another).
  keywords: [],
  keywordByName: new Map(),
  layout: null,
  limit: Infinity,
  helpLimit: Infinity,
  // The last findings shown, with the text and the bytes they were made
  // for (a quick fix's bytes are places in those bytes).
  lint: { findings: [], doc: null, bytes: null },
  // The last compile's SCC.PAR with the inputs it was made of.
  compiled: { key: null, par: null },
};

export function t(key, ...args) {
  const word = WORDS[state.lang][key];
  return typeof word === 'function' ? word(...args) : word;
}

// The notice line: what the page last said, said again in the other
// language when the language changes.
let notice = null;
export function notify(key, ...args) {
  notice = [key, args];
  document.getElementById('notice').textContent = t(key, ...args);
}
export function renotify() {
  if (notice) notify(notice[0], ...notice[1]);
}
