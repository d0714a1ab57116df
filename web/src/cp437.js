// Code page 437, the character set of SCC.INI, SCC.PWD, TERMHELP.SCC and of
// zenk's console. The control bytes get the glyphs the PC's screen showed for
// them, so that a file's bytes come back unchanged from the editor's text;
// only the tab and the line end stay what they are.

const CONTROLS =
  '\u2400☺☻♥♦♣♠•◘\t\n♂♀\r♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼';
const HIGH =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»' +
  '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
  'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

// The character of every byte.
export const GLYPHS = Array.from({ length: 256 }, (_, b) => {
  if (b < 0x20) return CONTROLS[b];
  if (b === 0x7f) return '⌂';
  if (b < 0x80) return String.fromCharCode(b);
  return HIGH[b - 0x80];
});

const BYTE_OF = new Map();
GLYPHS.forEach((glyph, byte) => BYTE_OF.set(glyph, byte));
// The bytes that have a glyph of their own also come from their plain
// control characters, and a NUL typed as such stays a NUL.
BYTE_OF.set('\0', 0);
BYTE_OF.set('\r', 0x0d);
BYTE_OF.set('\u266a', 0x0d);

// The editor's view of a text file: CR bytes are left out (the reader of
// zenk drops them too, so columns count as zenk counts them), every other
// byte shows as its glyph.
export function textOfFile(bytes) {
  let out = '';
  for (const b of bytes) {
    if (b === 0x0d) continue;
    out += GLYPHS[b];
  }
  return out;
}

// The bytes of the editor's text: code page 437, CR LF line ends. Returns
// the bytes and the characters code page 437 cannot hold, each with its
// line (1-based), column (1-based) and the character; each is written as '?'.
export function fileOfText(text) {
  const bytes = new Uint8Array(text.length * 2);
  const unmapped = [];
  let n = 0;
  let line = 1;
  let column = 1;
  for (const ch of text) {
    if (ch === '\n') {
      bytes[n++] = 0x0d;
      bytes[n++] = 0x0a;
      line++;
      column = 1;
      continue;
    }
    let byte = BYTE_OF.get(ch);
    if (byte === undefined) {
      unmapped.push({ line, column, ch });
      byte = 0x3f;
    }
    bytes[n++] = byte;
    column++;
  }
  return { bytes: bytes.slice(0, n), unmapped };
}

// Console text: code page 437 letters, control characters as controls.
export function decodeConsole(bytes) {
  let out = '';
  for (const b of bytes) out += b < 0x20 || b === 0x7f ? String.fromCharCode(b) : GLYPHS[b];
  return out;
}

// The text a console shows for output with carriage returns: a CR moves back
// to the line's start and what follows overwrites it, a BEL rings (it is
// reported, not shown).
export function consoleScreen(text) {
  const lines = [];
  let current = [];
  let column = 0;
  let bell = false;
  const bells = new Set();
  for (const ch of text) {
    if (ch === '\n') {
      lines.push(current.join(''));
      if (bell) bells.add(lines.length - 1);
      current = [];
      column = 0;
      bell = false;
    } else if (ch === '\r') {
      column = 0;
    } else if (ch === '\x07') {
      bell = true;
    } else {
      current[column++] = ch;
    }
  }
  if (current.length) {
    lines.push(current.join(''));
    if (bell) bells.add(lines.length - 1);
  }
  return { lines, bells };
}
