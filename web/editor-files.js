// SPDX-License-Identifier: MIT
// Which files of a folder the maker opens are read into the page: those the
// game reads, found as the game finds them, in any letter case (the levels'
// scenario files and lists, the sprites the lists name, the picture, frames
// and sounds it reads by fixed names). Whatever else lies beside them, of
// whatever size, stays unread and is named.

const LEVEL_FILE = /^level[0-9]+\.(sf!|stf|itm)$/i;
const LIST_FILE = /^level[0-9]+\.(stf|itm)$/i;

// The names a list's bytes hold, as the game splits them: space, carriage
// return and line feed separate; each byte is one ISO 8859-1 character.
function listNames(bytes) {
  return new TextDecoder('latin1').decode(bytes).split(/[ \r\n]+/).filter(Boolean);
}

export function sizeText(bytes) {
  if (bytes >= 1e9) return (bytes / 1e9).toFixed(1) + ' GB';
  if (bytes >= 1e6) return (bytes / 1e6).toFixed(1) + ' MB';
  return bytes >= 1e3 ? Math.round(bytes / 1e3) + ' kB' : bytes + ' bytes';
}

// entries: [{ path, file }] as a folder lists them, below it. Gives the files
// read, [{ path, data }], and those left unread, [{ path, size, why }].
export async function gameFiles(entries) {
  const files = [];
  const skipped = [];
  const read = async ({ path, file }) => {
    try {
      files.push({ path, data: new Uint8Array(await file.arrayBuffer()) });
    } catch (error) {
      skipped.push({ path, size: file.size, why: 'could not be read: ' + (error.message ?? error) });
    }
  };
  // The levels' own files first: their lists name the sprites.
  const top = entries.filter((e) => !e.path.includes('/') && LEVEL_FILE.test(e.path));
  for (const entry of top) await read(entry);
  const wanted = new Set(JSON.parse(Module.UTF8ToString(Module._ulvaren_editor_fixed_files())).map((n) => n.toUpperCase()));
  for (const list of files.filter((f) => LIST_FILE.test(f.path))) {
    for (const name of listNames(list.data)) wanted.add(('SPRITES.NEW/' + name).toUpperCase());
  }
  for (const entry of entries) {
    if (top.includes(entry)) continue;
    if (wanted.has(entry.path.toUpperCase())) await read(entry);
    else skipped.push({ path: entry.path, size: entry.file.size, why: 'not used by the game' });
  }
  return { files, skipped };
}

// What a status line says of the files left unread: the largest first, a
// few by name.
export function skippedText(skipped) {
  const unused = skipped.filter((s) => s.why === 'not used by the game');
  const failed = skipped.filter((s) => s.why !== 'not used by the game');
  const names = (list) => {
    const named = [...list].sort((a, b) => b.size - a.size).slice(0, 4).map((s) => s.path + ' (' + sizeText(s.size) + ')');
    return named.join(', ') + (list.length > named.length ? ' and ' + (list.length - named.length) + ' more' : '');
  };
  return (unused.length ? ' Not read, as the game does not use ' + (unused.length === 1 ? 'it' : 'them') + ': ' + names(unused) + '.' : '') +
    failed.map((s) => ' ' + s.path + ' ' + s.why + '.').join('');
}
