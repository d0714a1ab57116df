// The inputs of a run, made from the state: SCC.INI's and SCC.PWD's bytes,
// the INI's date, the ports setting.
import { fileOfText } from './cp437.js';
import { DATE_FORMS } from './i18n.js';
import { state } from './state.js';
import { view } from './editor.js';

// SCC.INI's bytes: the opened file's own until the first edit, then the
// text as code page 437 with CR LF; and the characters code page 437
// cannot hold.
export function iniBytes() {
  if (state.ini.file) return { bytes: state.ini.file.bytes, unmapped: [] };
  return fileOfText(view.state.doc.toString());
}

// SCC.PWD's bytes (null for none) and the places of the characters code
// page 437 cannot hold.
export function pwdBytes() {
  if (state.pwd.file) return { bytes: state.pwd.file.bytes, unmapped: [] };
  const [first, second] = state.pwd.lines;
  if (!first && !second) return { bytes: null, unmapped: [] };
  return fileOfText(second ? `${first}\n${second}\n` : `${first}\n`);
}

export function portsSetting() {
  return state.ports.kind === 'sim' ? `sim:${state.ports.sim}` : 'none';
}

// The folder of a compile: SCC.INI with its date, SCC.PWD when there is one.
export function folder() {
  const ini = iniBytes();
  const files = { 'SCC.INI': { bytes: ini.bytes } };
  if (state.date.stamp) files['SCC.INI'].stamp = state.date.stamp;
  const pwd = pwdBytes();
  if (pwd.bytes) files['SCC.PWD'] = { bytes: pwd.bytes };
  return { files, unmapped: ini.unmapped, pwdUnmapped: pwd.unmapped };
}

const pad = (n, width = 2) => String(n).padStart(width, '0');

export function stampOfDate(d) {
  return {
    year: d.getFullYear(), month: d.getMonth() + 1, day: d.getDate(),
    hour: d.getHours(), minute: d.getMinutes(), second: d.getSeconds(),
  };
}

// A stamp in the page's language's form, and back; null for a text that is
// no date and time a clock can show.
export function formatStamp(stamp, lang) {
  return stamp ? DATE_FORMS[lang].format(stamp, pad) : '';
}

export function parseStamp(text, lang) {
  const form = DATE_FORMS[lang];
  const m = form.pattern.exec(text);
  if (!m) return null;
  const parts = m.slice(1).map((x) => Number(x || 0));
  const stamp = { hour: parts[3], minute: parts[4], second: parts[5] };
  form.order.forEach((name, i) => { stamp[name] = parts[i]; });
  const days = new Date(Date.UTC(stamp.year, stamp.month, 0)).getUTCDate();
  const valid = stamp.month >= 1 && stamp.month <= 12 && stamp.day >= 1 && stamp.day <= days &&
    stamp.hour < 24 && stamp.minute < 60 && stamp.second < 60;
  return valid ? stamp : null;
}
