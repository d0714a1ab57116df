// The SCC.INI editor: line numbers, the keywords marked, completed and
// explained on hover, lint's findings underlined with their quick fixes, and
// long lines wrapped on a narrow screen.
import { EditorView, keymap, lineNumbers, highlightActiveLine, hoverTooltip } from '@codemirror/view';
import { EditorState, Annotation, Compartment } from '@codemirror/state';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { autocompletion, completionKeymap } from '@codemirror/autocomplete';
import { lintKeymap } from '@codemirror/lint';
import { StreamLanguage, syntaxHighlighting, HighlightStyle } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { state, t } from './state.js';

// A change the page made (a file opened), not the operator's edit.
const loaded = Annotation.define();

const iniLanguage = StreamLanguage.define({
  startState: () => ({ keywordSeen: false }),
  token(stream, s) {
    if (stream.sol()) s.keywordSeen = false;
    if (stream.eatSpace()) return null;
    if (stream.peek() === ';') {
      stream.skipToEnd();
      return 'comment';
    }
    if (!s.keywordSeen) {
      s.keywordSeen = true;
      stream.match(/^[^\s,;]+/);
      return state.keywordByName.has(stream.current().toUpperCase()) ? 'keyword' : null;
    }
    stream.match(/^[^;]+/) || stream.next();
    return null;
  },
});

const iniHighlight = HighlightStyle.define([
  { tag: tags.keyword, class: 'tok-keyword' },
  { tag: tags.comment, class: 'tok-comment' },
]);

// The keyword at the start of the line under the pointer: its kind, range,
// default and meaning from the keyword table.
const keywordHover = hoverTooltip((view, pos) => {
  const line = view.state.doc.lineAt(pos);
  const match = /^[ ,]*([^\s,;]+)/.exec(line.text);
  if (!match) return null;
  const from = line.from + match[0].length - match[1].length;
  const to = line.from + match[0].length;
  if (pos < from || pos > to) return null;
  const rule = state.keywordByName.get(match[1].toUpperCase());
  if (!rule) return null;
  return { pos: from, end: to, above: true, create: () => ({ dom: keywordInfo(rule) }) };
});

export function keywordInfo(rule) {
  const box = document.createElement('div');
  box.className = 'keyword-info';
  const name = document.createElement('b');
  name.textContent = rule.name;
  const meaning = document.createElement('div');
  meaning.textContent = rule.meaning;
  const list = document.createElement('dl');
  for (const [key, value] of [['kind', rule.kind], ['range', rule.range], ['default', rule.default]]) {
    if (!value) continue;
    const dt = document.createElement('dt');
    dt.textContent = t(key);
    const dd = document.createElement('dd');
    dd.textContent = value;
    list.append(dt, dd);
  }
  box.append(name, meaning, list);
  return box;
}

// Keywords complete where a line's keyword is typed.
function keywordCompletion(context) {
  const word = context.matchBefore(/^[ ,]*[A-Za-z0-9_]*/);
  if (!word) return null;
  const start = word.from + word.text.length - word.text.replace(/^[ ,]*/, '').length;
  if (start === context.pos && !context.explicit) return null;
  return {
    from: start,
    validFor: /^[A-Za-z0-9_]*$/,
    options: state.keywords.map((rule) => ({
      label: rule.name,
      type: 'keyword',
      detail: rule.kind,
      info: () => keywordInfo(rule),
    })),
  };
}

// Long lines wrap where the screen is narrow: scrolled sideways, a short
// line would look empty and a keyword cut.
const NARROW = window.matchMedia('(max-width: 40rem)');
const wrapping = new Compartment();
const wrapOf = () => (NARROW.matches ? EditorView.lineWrapping : []);

const handlers = { edit: () => {}, change: () => {}, quickFix: () => false, limit: Infinity, refused: () => {} };

// An edit that would make the file longer than lint takes is refused whole
// (saved, each line end is two bytes).
const fileSize = (doc) => doc.length + doc.lines - 1;
const sizeLimit = EditorState.transactionFilter.of((tr) => {
  if (!tr.docChanged || tr.annotation(loaded) || fileSize(tr.newDoc) <= handlers.limit) return tr;
  if (fileSize(tr.newDoc) <= fileSize(tr.startState.doc)) return tr;
  queueMicrotask(handlers.refused);
  return [];
});

export const view = new EditorView({
  parent: document.getElementById('editor'),
  state: EditorState.create({
    doc: '',
    extensions: [
      lineNumbers(),
      highlightActiveLine(),
      history(),
      iniLanguage,
      syntaxHighlighting(iniHighlight),
      autocompletion({ override: [keywordCompletion], icons: false }),
      keywordHover,
      wrapping.of(wrapOf()),
      sizeLimit,
      keymap.of([
        { key: 'Mod-.', run: () => handlers.quickFix() },
        ...completionKeymap, ...lintKeymap, ...defaultKeymap, ...historyKeymap,
      ]),
      EditorView.contentAttributes.of({ 'aria-label': 'SCC.INI', spellcheck: 'false' }),
      EditorView.updateListener.of((update) => {
        if (!update.docChanged) return;
        if (!update.transactions.some((tr) => tr.annotation(loaded))) handlers.edit();
        handlers.change();
      }),
    ],
  }),
});

NARROW.addEventListener('change', () => view.dispatch({ effects: wrapping.reconfigure(wrapOf()) }));

// on: { edit() after the operator's edit, change() after any change of the
// text, quickFix() for the key, limit (characters), refused() when an edit
// was refused for the limit }.
export function onEditor(on) {
  Object.assign(handlers, on);
}

// The text of an opened file, in place of the whole text; not an edit.
export function setEditorText(text) {
  view.dispatch({
    changes: { from: 0, to: view.state.doc.length, insert: text },
    selection: { anchor: 0 },
    annotations: loaded.of(true),
    scrollIntoView: true,
  });
}
