// The page: an SCC.INI editor with lint's findings, the SCC.PWD box, zenk's
// console, the decoded block and the downloads, all run by the WebAssembly
// core in this page. Nothing is fetched and nothing is sent.
import { EditorView, keymap, lineNumbers, highlightActiveLine, hoverTooltip } from '@codemirror/view';
import { EditorState, Annotation } from '@codemirror/state';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { autocompletion, completionKeymap } from '@codemirror/autocomplete';
import { setDiagnostics, lintKeymap } from '@codemirror/lint';
import { StreamLanguage, syntaxHighlighting, HighlightStyle } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { loadCore } from 'zenk-page-core';
import { textOfFile, fileOfText, decodeConsole, consoleScreen } from './cp437.js';
import { WORDS, initialLanguage } from './i18n.js';
import { fragmentOf, textOfFragment } from './share.js';
import { BLOCK_SIZE, passwordsOf, stampOf } from './block.js';

const $ = (id) => document.getElementById(id);
const utf8 = new TextDecoder();

// A key press after a pause is linted at once. Keys that follow while the
// findings are still fresh wait for a short pause, or for half as long as
// the last lint took, so that typing into a long file is not held up by a
// lint after every key. The console and the decoded block, which need a
// whole compile, come a little later.
const LINT_DELAY_MS = 40;
const LINT_DELAY_MAX_MS = 500;
const PANEL_DELAY_MS = 250;
let lastLintMs = 0;
let lastLintEnd = -Infinity;

const state = {
  lang: initialLanguage(navigator.languages || [navigator.language]),
  // The opened SCC.INI while it is compiled from its own bytes.
  iniFile: null, // { name, bytes }
  iniOrigin: 'text', // 'bytes' | 'text' | 'par' | 'link'
  parName: '',
  dateOrigin: 'edit', // 'file' | 'edit' | 'par' | 'none'
  pwdFile: null, // { name, bytes } while the opened SCC.PWD is unchanged
  pwdOrigin: 'none', // 'none' | 'file' | 'typed' | 'par'
  openedPar: null, // { name, bytes } for the diff
  help: null, // { name, bytes, indexed }
};

let core = null;
let keywords = [];
let keywordByName = new Map();

function t(key, ...args) {
  const word = WORDS[state.lang][key];
  return typeof word === 'function' ? word(...args) : word;
}

// ---- the editor -----------------------------------------------------------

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
      return keywordByName.has(stream.current().toUpperCase()) ? 'keyword' : null;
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
  const rule = keywordByName.get(match[1].toUpperCase());
  if (!rule) return null;
  return { pos: from, end: to, above: true, create: () => ({ dom: keywordInfo(rule) }) };
});

function keywordInfo(rule) {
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
    options: keywords.map((rule) => ({
      label: rule.name,
      type: 'keyword',
      detail: rule.kind,
      info: () => keywordInfo(rule),
    })),
  };
}

const view = new EditorView({
  parent: $('editor'),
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
      keymap.of([...completionKeymap, ...lintKeymap, ...defaultKeymap, ...historyKeymap]),
      EditorView.contentAttributes.of({ 'aria-label': 'SCC.INI', spellcheck: 'false' }),
      EditorView.updateListener.of((update) => {
        if (!update.docChanged) return;
        if (!update.transactions.some((tr) => tr.annotation(loaded))) edited();
        scheduleLint();
      }),
    ],
  }),
});

function setEditorText(text) {
  view.dispatch({
    changes: { from: 0, to: view.state.doc.length, insert: text },
    annotations: loaded.of(true),
  });
}

// The operator's first edit ends the opened file's bytes; the date follows
// every edit, as a file's time on the disk would.
function edited() {
  state.iniFile = null;
  state.iniOrigin = 'text';
  setDate(nowStamp(), 'edit');
  showSources();
}

// ---- inputs of a run --------------------------------------------------------

function iniBytes() {
  if (state.iniFile) return { bytes: state.iniFile.bytes, unmapped: [] };
  return fileOfText(view.state.doc.toString());
}

// SCC.PWD's bytes (null for none) and the places of the characters code
// page 437 cannot hold.
function pwdBytes() {
  if (state.pwdFile) return { bytes: state.pwdFile.bytes, unmapped: [] };
  const lines = [$('pwd-1').value, $('pwd-2').value];
  if (!lines[0] && !lines[1]) return { bytes: null, unmapped: [] };
  return fileOfText(lines[1] ? `${lines[0]}\n${lines[1]}\n` : `${lines[0]}\n`);
}

function pad(n, width = 2) {
  return String(n).padStart(width, '0');
}

function nowStamp() {
  return stampOfDate(new Date());
}

function stampOfDate(d) {
  return {
    year: d.getFullYear(), month: d.getMonth() + 1, day: d.getDate(),
    hour: d.getHours(), minute: d.getMinutes(), second: d.getSeconds(),
  };
}

function setDate(stamp, origin) {
  state.dateOrigin = origin;
  $('ini-date').value = stamp
    ? `${pad(stamp.year, 4)}-${pad(stamp.month)}-${pad(stamp.day)}T${pad(stamp.hour)}:${pad(stamp.minute)}:${pad(stamp.second)}`
    : '';
  showDateHint();
}

function dateStamp() {
  const m = /^(\d{4,})-(\d\d)-(\d\d)T(\d\d):(\d\d)(?::(\d\d))?/.exec($('ini-date').value);
  if (!m) return undefined;
  const [year, month, day, hour, minute, second] = m.slice(1).map((x) => Number(x || 0));
  return { year, month, day, hour, minute, second };
}

function ports() {
  return $('ports-kind').value === 'sim' ? `sim:${$('ports-sim').value}` : 'none';
}

function folder() {
  const ini = iniBytes();
  const files = { 'SCC.INI': { bytes: ini.bytes } };
  const stamp = dateStamp();
  if (stamp) files['SCC.INI'].stamp = stamp;
  const pwd = pwdBytes();
  if (pwd.bytes) files['SCC.PWD'] = { bytes: pwd.bytes };
  return { files, unmapped: ini.unmapped, pwdUnmapped: pwd.unmapped };
}

// ---- findings ----------------------------------------------------------------

function lintFiles(files, names) {
  return core.lint(names, { files, ports: ports(), lang: state.lang });
}

let lintTimer = 0;
function scheduleLint() {
  clearTimeout(lintTimer);
  const pause = Math.min(Math.max(LINT_DELAY_MS, lastLintMs / 2), LINT_DELAY_MAX_MS);
  const typing = performance.now() - lastLintEnd < pause;
  lintTimer = setTimeout(runLint, typing ? pause : 0);
  schedulePanels();
}

function runLint() {
  clearTimeout(lintTimer);
  if (!core) return;
  const started = performance.now();
  const { files, unmapped, pwdUnmapped } = folder();
  const names = Object.keys(files);
  // A run that cannot lint (a bad sim: setting, a file that is no
  // parameter file) says why in one finding.
  const lintOrSay = (lintedFiles, lintedNames, shownFile) => {
    try {
      return lintFiles(lintedFiles, lintedNames);
    } catch (e) {
      const message = String(e.message || e).trim();
      return [{ file: shownFile, line: 0, column: 0, end_column: 0, severity: 'error', code: '', message }];
    }
  };
  const findings = lintOrSay(files, names, 'SCC.INI');
  if (state.openedPar) {
    // The opened parameter file's own findings, as `zenk-par check` gives them.
    const other = otherParName();
    const checked = lintOrSay({ [other]: { bytes: state.openedPar.bytes } }, [other], other);
    findings.push(...checked.map((f) => ({ ...f, file: state.openedPar.name })));
  }
  // A password's character is named by its place only, never shown.
  for (const u of pwdUnmapped) {
    findings.push({
      file: 'SCC.PWD', line: u.line, column: u.column, end_column: u.column, severity: 'error', code: '',
      message: t('pwdUnmapped'),
    });
  }
  for (const u of unmapped) {
    findings.push({
      file: 'SCC.INI', line: u.line, column: u.column, end_column: u.column, severity: 'error', code: '',
      message: t('unmapped', u.ch, u.ch.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')),
    });
  }
  const rank = (f) => ['SCC.INI', 'SCC.PWD'].indexOf(f.file) >>> 0;
  findings.sort((a, b) => rank(a) - rank(b) || (a.line || 1e9) - (b.line || 1e9) || a.column - b.column);
  markFindings(findings.filter((f) => f.file === 'SCC.INI' && f.line > 0));
  renderFindings($('findings'), findings, true);
  lastLintEnd = performance.now();
  lastLintMs = lastLintEnd - started;
  const count = (s) => findings.filter((f) => f.severity === s).length;
  $('findings-summary').textContent = findings.length
    ? t('counts', count('error'), count('warning'), count('note'))
    : t('noFindings');
}

// The editor marks the findings in the part of the text it shows at once,
// and all of them in the next task: in a long file, marking many thousands
// costs more than the rest of the way from a key press to its findings. An
// edit in between brings a new lint, and the text the rest was made for is
// gone, so the rest is dropped.
let restTimer = 0;
function markFindings(shown) {
  clearTimeout(restTimer);
  const doc = view.state.doc;
  const first = doc.lineAt(view.viewport.from).number;
  const last = doc.lineAt(view.viewport.to).number;
  const seen = shown.filter((f) => f.line >= first && f.line <= last);
  view.dispatch(setDiagnostics(view.state, seen.map(diagnosticOf)));
  if (seen.length === shown.length) return;
  restTimer = setTimeout(() => {
    if (view.state.doc === doc) view.dispatch(setDiagnostics(view.state, shown.map(diagnosticOf)));
  });
}

function rangeOf(f) {
  const doc = view.state.doc;
  if (!f.line || f.line > doc.lines) return { from: 0, to: Math.min(1, doc.length) };
  const line = doc.line(f.line);
  const from = Math.min(line.from + Math.max(f.column, 1) - 1, line.to);
  const to = Math.min(line.from + Math.max(f.end_column, f.column, 1), line.to);
  return { from, to: Math.max(to, from) };
}

function diagnosticOf(f) {
  const { from, to } = rangeOf(f);
  return {
    from,
    to,
    severity: f.severity === 'note' ? 'info' : f.severity,
    source: f.code || undefined,
    message: f.help ? `${f.message}\n${t('fix')}: ${f.help}` : f.message,
  };
}

// The list shows this many findings; the editor marks every one. A long
// list would cost more to draw than the operator can read.
const LISTED_FINDINGS = 300;

function renderFindings(list, findings, jump) {
  const more = findings.length - LISTED_FINDINGS;
  list.replaceChildren(
    ...findings.slice(0, LISTED_FINDINGS).map((f) => {
      const item = document.createElement('li');
      item.className = f.severity;
      const entry = document.createElement(jump && f.file === 'SCC.INI' && f.line ? 'button' : 'div');
      entry.className = 'entry';
      const where = document.createElement('span');
      where.className = 'where';
      where.textContent = `${f.file}${f.line ? `:${f.line}${f.column ? `:${f.column}` : ''}` : ''} `;
      const severity = document.createElement('span');
      severity.className = 'severity';
      severity.textContent = `${f.severity}: `;
      const message = document.createElement('span');
      message.className = 'message';
      message.textContent = f.message + (f.code ? ` [${f.code}]` : '');
      entry.append(where, severity, message);
      if (f.help) {
        const hint = document.createElement('span');
        hint.className = 'fix';
        hint.textContent = `${t('fix')}: ${f.help}`;
        entry.append(hint);
      }
      if (entry.tagName === 'BUTTON') {
        entry.type = 'button';
        entry.addEventListener('click', () => jumpTo(f));
      }
      item.append(entry);
      return item;
    }),
  );
  if (more > 0) {
    const item = document.createElement('li');
    item.className = 'more';
    item.textContent = t('more', more);
    list.append(item);
  }
}

function jumpTo(f) {
  const { from, to } = rangeOf(f);
  view.dispatch({ selection: { anchor: from, head: to }, scrollIntoView: true });
  view.focus();
}

// ---- console, decoded block, diff ------------------------------------------

let panelTimer = 0;
function schedulePanels() {
  clearTimeout(panelTimer);
  panelTimer = setTimeout(runPanels, PANEL_DELAY_MS);
}

function compile() {
  const { files } = folder();
  return core.run('zenk', [], { files, ports: ports() });
}

function showConsole(pre, result) {
  const text = decodeConsole(result.stdout) + decodeConsole(result.stderr);
  const screen = consoleScreen(text);
  pre.replaceChildren(
    ...screen.lines.map((line, i) => {
      const span = document.createElement('span');
      if (screen.bells.has(i)) span.className = 'bell';
      span.textContent = `${line}\n`;
      return span;
    }),
  );
}

function runPanels() {
  clearTimeout(panelTimer);
  if (!core) return;
  const result = compile();
  showConsole($('console'), result);
  const par = result.files['SCC.PAR'];
  if (!par) {
    $('show').textContent = '';
    return;
  }
  const shown = core.run('zenk-par', ['show', 'SCC.PAR'], { files: { 'SCC.PAR': { bytes: par } } });
  $('show').textContent = utf8.decode(shown.stdout) + utf8.decode(shown.stderr);
  if (state.openedPar) {
    const other = otherParName();
    const diff = core.run('zenk-par', ['diff', other, 'SCC.PAR'], {
      files: { [other]: { bytes: state.openedPar.bytes }, 'SCC.PAR': { bytes: par } },
    });
    $('diff-box').hidden = false;
    $('diff-title').textContent = t('diffTitle', other);
    $('diff').textContent = utf8.decode(diff.stdout) + utf8.decode(diff.stderr);
  }
}

// The opened parameter file's name in the folder beside the new SCC.PAR.
function otherParName() {
  const name = state.openedPar.name.replace(/[\\/:]/g, '_');
  const upper = name.toUpperCase();
  return upper.endsWith('.PAR') && upper !== 'SCC.PAR' ? name : 'OPENED.PAR';
}

// ---- downloads ----------------------------------------------------------------

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = $('save-anchor');
  a.href = url;
  a.download = name;
  a.click();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

$('download-par').addEventListener('click', () => {
  const result = compile();
  const par = result.files['SCC.PAR'];
  if (par) download('SCC.PAR', par);
  showConsole($('console'), result);
});

$('save-ini').addEventListener('click', () => download('SCC.INI', iniBytes().bytes));

$('download-help').addEventListener('click', () => {
  if (state.help?.indexed) download('TERMHELP.SCC', state.help.indexed);
});

// ---- opening files ------------------------------------------------------------

function kindOfFile(name, bytes) {
  const upper = name.toUpperCase();
  if (upper.endsWith('.PWD')) return 'pwd';
  if (upper.endsWith('.PAR') || (bytes.length === BLOCK_SIZE && !upper.endsWith('.INI'))) return 'par';
  if (upper.endsWith('.SCC') || upper.startsWith('TERMHELP')) return 'help';
  return 'ini';
}

async function openFiles(list) {
  const files = [...list];
  for (const file of files) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const kind = kindOfFile(file.name, bytes);
    if (kind === 'ini') openIni(file, bytes);
    else if (kind === 'pwd') openPwd(file.name, bytes);
    else if (kind === 'par') openPar(file.name, bytes);
    else openHelp(file.name, bytes);
  }
  $('notice').textContent = t('opened', files.map((f) => f.name).join(', '));
  runLint();
  runPanels();
}

function openIni(file, bytes) {
  state.openedPar = null;
  $('diff-box').hidden = true;
  setEditorText(textOfFile(bytes));
  state.iniFile = { name: file.name, bytes };
  state.iniOrigin = 'bytes';
  setDate(stampOfDate(new Date(file.lastModified)), 'file');
  showSources();
}

function openPwd(name, bytes) {
  state.pwdFile = { name, bytes };
  state.pwdOrigin = 'file';
  // The boxes show the two lines as the compile reads them: up to a
  // Ctrl-Z, CR bytes dropped.
  const end = bytes.indexOf(0x1a);
  const lines = textOfFile(end < 0 ? bytes : bytes.subarray(0, end)).split('\n');
  $('pwd-1').value = lines[0] || '';
  $('pwd-2').value = lines[1] || '';
  showSources();
}

function openPar(name, bytes) {
  const result = core.run('zenk-par', ['ini', 'SCC.PAR'], { files: { 'SCC.PAR': { bytes } } });
  const text = utf8.decode(result.stdout);
  state.openedPar = { name, bytes };
  state.parName = name;
  if (result.status === 0) {
    setEditorText(text.replace(/\r\n/g, '\n'));
    state.iniFile = null;
    state.iniOrigin = 'par';
    const [line1, line2] = passwordsOf(bytes);
    $('pwd-1').value = line1;
    $('pwd-2').value = line2;
    state.pwdFile = null;
    state.pwdOrigin = line1 || line2 ? 'par' : 'none';
    const stamp = stampOf(bytes);
    if (stamp === 'invalid') {
      setDate(null, 'none');
      $('notice').textContent = t('parDateOdd', name);
    } else {
      setDate(stamp, stamp ? 'par' : 'none');
    }
  }
  showSources();
}

function openHelp(name, bytes) {
  const files = { 'TERMHELP.SCC': { bytes } };
  const result = core.run('zenk', ['-h'], { files, ports: ports() });
  state.help = { name, bytes, indexed: result.files['TERMHELP.SCC'] || null };
  $('help-section').hidden = false;
  $('help-title').textContent = `${name}: ${t('helpIndexed')}`;
  showConsole($('help-console'), result);
  renderFindings($('help-findings'), lintFiles(files, ['TERMHELP.SCC']), false);
  $('download-help').disabled = !state.help.indexed;
}

$('open-input').addEventListener('change', async (e) => {
  await openFiles(e.target.files);
  e.target.value = '';
});

let dragDepth = 0;
document.addEventListener('dragenter', (e) => {
  if (!e.dataTransfer?.types.includes('Files')) return;
  dragDepth++;
  $('drop-veil').hidden = false;
});
document.addEventListener('dragleave', () => {
  if (--dragDepth <= 0) {
    dragDepth = 0;
    $('drop-veil').hidden = true;
  }
});
document.addEventListener('dragover', (e) => e.preventDefault());
document.addEventListener('drop', (e) => {
  e.preventDefault();
  dragDepth = 0;
  $('drop-veil').hidden = true;
  if (e.dataTransfer?.files.length) openFiles(e.dataTransfer.files);
});

// ---- SCC.PWD ------------------------------------------------------------------

for (const id of ['pwd-1', 'pwd-2']) {
  $(id).addEventListener('input', () => {
    state.pwdFile = null;
    state.pwdOrigin = $('pwd-1').value || $('pwd-2').value ? 'typed' : 'none';
    showSources();
    scheduleLint();
  });
}
$('pwd-show').addEventListener('change', (e) => {
  for (const id of ['pwd-1', 'pwd-2']) $(id).type = e.target.checked ? 'text' : 'password';
});
$('pwd-clear').addEventListener('click', () => {
  $('pwd-1').value = '';
  $('pwd-2').value = '';
  state.pwdFile = null;
  state.pwdOrigin = 'none';
  showSources();
  scheduleLint();
});

// ---- the rest of the controls ---------------------------------------------------

$('ini-date').addEventListener('change', () => {
  state.dateOrigin = $('ini-date').value ? 'edit' : 'none';
  showDateHint();
  schedulePanels();
});

$('ports-kind').addEventListener('change', () => {
  $('sim-label').hidden = $('ports-kind').value !== 'sim';
  scheduleLint();
});
$('ports-sim').addEventListener('input', scheduleLint);

$('lang').addEventListener('change', () => {
  state.lang = $('lang').value;
  translate();
  runLint();
});

$('copy-link').addEventListener('click', async () => {
  const fragment = await fragmentOf(view.state.doc.toString());
  window.history.replaceState(null, '', fragment);
  const link = location.href;
  const box = $('share-link');
  box.value = link;
  try {
    await navigator.clipboard.writeText(link);
    box.hidden = true;
    $('notice').textContent = t('linkCopied');
  } catch {
    box.hidden = false;
    box.select();
    $('notice').textContent = t('linkShown');
  }
});

function showSources() {
  const ini = { bytes: () => t('sourceBytes', state.iniFile?.name || 'SCC.INI'), text: () => t('sourceText'),
    par: () => t('sourcePar', state.parName), link: () => t('sourceLink') }[state.iniOrigin];
  $('ini-source').textContent = ini();
  const pwd = { none: () => t('pwdNone'), file: () => t('pwdFile', state.pwdFile?.name || 'SCC.PWD'),
    typed: () => t('pwdTyped'), par: () => t('pwdPar', state.parName) }[state.pwdOrigin];
  $('pwd-source').textContent = pwd();
  showDateHint();
}

function showDateHint() {
  const hint = { file: () => t('dateFile'), edit: () => t('dateEdit'), par: () => t('datePar', state.parName),
    none: () => t('dateNone') }[state.dateOrigin];
  $('ini-date-hint').textContent = hint();
}

function translate() {
  document.documentElement.lang = state.lang;
  for (const el of document.querySelectorAll('[data-t]')) el.textContent = t(el.dataset.t);
  $('lang').value = state.lang;
  showSources();
  if (state.help) $('help-title').textContent = `${state.help.name}: ${t('helpIndexed')}`;
}

// ---- start ----------------------------------------------------------------------

async function start() {
  translate();
  setDate(nowStamp(), 'edit');
  try {
    core = await loadCore();
  } catch (e) {
    $('notice').textContent = t('coreFailed') + (e.message || e);
    return;
  }
  keywords = core.keywords();
  keywordByName = new Map(keywords.map((rule) => [rule.name.toUpperCase(), rule]));
  const text = await textOfFragment(location.hash);
  if (text instanceof Error) {
    $('notice').textContent = t('linkBad');
  } else if (text !== null) {
    setEditorText(text);
    state.iniOrigin = 'link';
  }
  showSources();
  runLint();
  runPanels();
  document.body.dataset.ready = 'true';
}

start();
