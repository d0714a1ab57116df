// Files in and out: opening (the button or drag and drop), by the kind the
// core decides; the downloads; the share link.
import { textOfFile } from './cp437.js';
import { state, t, notify } from './state.js';
import { view, setEditorText } from './editor.js';
import { iniBytes, portsSetting, stampOfDate } from './inputs.js';
import { lintFiles, renderFindings } from './findings.js';
import { currentPar, showConsole } from './panels.js';
import { passwordsOf, stampOf } from './block.js';
import { fragmentOf, MOST_LINK } from './share.js';
import { core } from './work.js';

const $ = (id) => document.getElementById(id);

// ---- downloads --------------------------------------------------------------------

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = $('save-anchor');
  a.href = url;
  a.download = name;
  a.click();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

export async function downloadPar() {
  const { par, result } = await currentPar();
  if (par) download('SCC.PAR', par);
  if (result) showConsole($('console'), $('console-note'), result);
}

export function saveIni() {
  download('SCC.INI', iniBytes().bytes);
}

export function downloadHelp() {
  if (state.help?.indexed) download('TERMHELP.SCC', state.help.indexed);
}

// ---- opening ------------------------------------------------------------------------

// Opens the files; on(kinds) is told which kinds were opened, after the
// state took them in.
export async function openFiles(list) {
  const files = [...list];
  const opened = [];
  // No file is read that lint would not take, whatever its kind.
  for (const file of files) {
    if (file.size > state.helpLimit) {
      notify('tooLarge', file.name, file.size, state.helpLimit);
      return;
    }
  }
  const kinds = [];
  for (const file of files) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const kind = await core.call('fileKind', [file.name, bytes], 'workOpen');
    const limit = kind === 'help' ? state.helpLimit : state.limit;
    if (bytes.length > limit) {
      notify('tooLarge', file.name, bytes.length, limit);
      return;
    }
    kinds.push([file, bytes, kind]);
  }
  for (const [file, bytes, kind] of kinds) {
    if (kind === 'ini') openIni(file, bytes);
    else if (kind === 'pwd') openPwd(file.name, bytes);
    else if (kind === 'par') await openPar(file.name, bytes);
    else await openHelp(file.name, bytes);
    opened.push(file.name);
  }
  notify('opened', opened.join(', '));
}

function openIni(file, bytes) {
  state.openedPar = null;
  $('diff-box').hidden = true;
  setEditorText(textOfFile(bytes));
  state.ini.file = { name: file.name, bytes };
  state.ini.origin = 'bytes';
  state.date = { stamp: stampOfDate(new Date(file.lastModified)), origin: 'file' };
}

function openPwd(name, bytes) {
  // The boxes show the two lines as the compile reads them: up to a
  // Ctrl-Z, CR bytes dropped.
  const end = bytes.indexOf(0x1a);
  const lines = textOfFile(end < 0 ? bytes : bytes.subarray(0, end)).split('\n');
  state.pwd = { lines: [lines[0] || '', lines[1] || ''], file: { name, bytes }, origin: 'file' };
}

async function openPar(name, bytes) {
  const result = await core.call('run', ['zenk-par', ['ini', 'SCC.PAR'], { files: { 'SCC.PAR': { bytes } } }],
    'workOpen');
  state.openedPar = { name, bytes };
  state.ini.parName = name;
  if (result.status !== 0) return;
  // zenk-par ini writes code page 437, as the INI it stands for.
  setEditorText(textOfFile(result.stdout));
  state.ini.file = null;
  state.ini.origin = 'par';
  const [line1, line2] = passwordsOf(bytes, state.layout);
  state.pwd = { lines: [line1, line2], file: null, origin: line1 || line2 ? 'par' : 'none' };
  const stamp = stampOf(bytes, state.layout);
  if (stamp === 'invalid') {
    state.date = { stamp: null, origin: 'none' };
    notify('parDateOdd', name);
  } else {
    state.date = { stamp, origin: stamp ? 'par' : 'none' };
  }
}

async function openHelp(name, bytes) {
  const files = { 'TERMHELP.SCC': { bytes } };
  const result = await core.call('run', ['zenk', ['-h'], { files, ports: portsSetting() }], 'workOpen');
  state.help = { name, bytes, indexed: result.files['TERMHELP.SCC'] || null };
  $('help-section').hidden = false;
  $('help-title').textContent = `${name}: ${t('helpIndexed')}`;
  showConsole($('help-console'), null, result);
  renderFindings($('help-findings'), await lintFiles(files, ['TERMHELP.SCC'], 'TERMHELP.SCC'), false);
  $('download-help').disabled = !state.help.indexed;
}

// ---- the share link ---------------------------------------------------------------

export async function copyLink() {
  const fragment = await fragmentOf(view.state.doc.toString());
  const base = location.href.split('#')[0];
  const box = $('share-link');
  if (base.length + fragment.length > MOST_LINK) {
    box.hidden = true;
    notify('linkTooLong', base.length + fragment.length, MOST_LINK);
    return;
  }
  window.history.replaceState(null, '', fragment);
  const link = location.href;
  box.value = link;
  try {
    await navigator.clipboard.writeText(link);
    box.hidden = true;
    notify('linkCopied');
  } catch {
    box.hidden = false;
    box.select();
    notify('linkShown');
  }
}
