// What an opened SCC.PAR holds beyond what `zenk-par ini` writes: the two
// password lines (copied from SCC.PWD) and the INI file's DOS date and time.
// Where they are comes from the core (layout: core.blockLayout()).
import { GLYPHS } from './cp437.js';

// A password field: its text up to the NUL, the line end left out.
function passwordLine(block, offset, size) {
  let text = '';
  for (let i = offset; i < offset + size && block[i] !== 0; i++) {
    if (block[i] === 0x0a) break;
    text += GLYPHS[block[i]];
  }
  return text;
}

// The password lines, each as its text; an SCC.PWD of these lines (CR LF
// after each) compiles into the same two fields.
export function passwordsOf(block, layout) {
  return [passwordLine(block, layout.pwdLine1, layout.pwdLine1Size),
    passwordLine(block, layout.pwdLine2, layout.pwdLine2Size)];
}

// The stored date as a stamp, null when none is stored, or 'invalid' when
// the words hold no date a clock can show.
export function stampOf(block, layout) {
  const date = block[layout.iniDate] | (block[layout.iniDate + 1] << 8);
  const time = block[layout.iniTime] | (block[layout.iniTime + 1] << 8);
  if (date === 0 && time === 0) return null;
  const stamp = {
    year: (date >> 9) + 1980,
    month: (date >> 5) & 15,
    day: date & 31,
    hour: time >> 11,
    minute: (time >> 5) & 63,
    second: (time & 31) * 2,
  };
  const days = new Date(Date.UTC(stamp.year, stamp.month, 0)).getUTCDate();
  const valid = stamp.month >= 1 && stamp.month <= 12 && stamp.day >= 1 && stamp.day <= days &&
    stamp.hour < 24 && stamp.minute < 60 && stamp.second < 60;
  return valid ? stamp : 'invalid';
}
