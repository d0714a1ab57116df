// What an opened SCC.PAR holds beyond what `zenk-par ini` writes: the two
// password lines (copied from SCC.PWD) and the INI file's DOS date and time.
import { GLYPHS } from './cp437.js';

export const BLOCK_SIZE = 5688;
const PWD_LINE1 = 2139;
const PWD_LINE1_SIZE = 90;
const PWD_LINE2 = 2229;
const PWD_LINE2_SIZE = 9;
const INI_DATE = 5682;
const INI_TIME = 5684;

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
export function passwordsOf(block) {
  return [passwordLine(block, PWD_LINE1, PWD_LINE1_SIZE), passwordLine(block, PWD_LINE2, PWD_LINE2_SIZE)];
}

// The stored date as a stamp, null when none is stored, or 'invalid' when
// the words hold no date a clock can show.
export function stampOf(block) {
  const date = block[INI_DATE] | (block[INI_DATE + 1] << 8);
  const time = block[INI_TIME] | (block[INI_TIME + 1] << 8);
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
