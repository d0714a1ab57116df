// The share link: SCC.INI's text, deflated, in the URL's fragment, which
// the browser never sends to a server. SCC.PWD is never part of it.

const PREFIX = '#ini=';

// The longest link the page offers: browsers refuse to open longer ones
// (Firefox's limit is 1 MiB, Chromium's 2 MiB).
export const MOST_LINK = 1000000;

export class TooLargeError extends Error {}

async function pipe(bytes, stream) {
  const out = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(out).arrayBuffer());
}

// The stream's bytes, refused as soon as there are more than most: a small
// link may unpack to gigabytes.
async function pipeAtMost(bytes, stream, most) {
  const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > most) {
      await reader.cancel();
      throw new TooLargeError(`more than ${most} bytes`);
    }
    parts.push(value);
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

function toBase64Url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

export async function fragmentOf(text) {
  const packed = await pipe(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
  return PREFIX + toBase64Url(packed);
}

// The text of a fragment made by fragmentOf, of at most `most` bytes; null
// when the fragment holds none, a TooLargeError when it holds more, and an
// Error when it cannot be read.
export async function textOfFragment(hash, most = Infinity) {
  if (!hash.startsWith(PREFIX)) return null;
  try {
    const packed = fromBase64Url(hash.slice(PREFIX.length));
    const bytes = await pipeAtMost(packed, new DecompressionStream('deflate-raw'), most);
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (e) {
    return e instanceof Error ? e : new Error(String(e));
  }
}
