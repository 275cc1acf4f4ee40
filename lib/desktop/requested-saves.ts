// The saves this window's pages asked for, by the address each was saved from, with the file's
// name. A page replaced in the middle of a burst never hears which of its saves the window did not
// get; the next page does (the window names their addresses), and names them from here. Kept for
// the window's life in its session storage, the newest few hundred, for a few minutes each.

const KEY = "lomerp_requested_saves";
const KEEP_MS = 10 * 60_000;
const MAX_KEPT = 500;
/** Names a message lists before it only counts the rest. */
const MAX_NAMED = 10;

type Entry = [source: string, name: string, at: number];

function readEntries(): Entry[] {
  try {
    const parsed: unknown = JSON.parse(sessionStorage.getItem(KEY) ?? "[]");
    if (!Array.isArray(parsed)) return [];
    return parsed.filter(
      (e): e is Entry => Array.isArray(e) && typeof e[0] === "string" && typeof e[1] === "string" && typeof e[2] === "number",
    );
  } catch {
    return [];
  }
}

/** Notes that the page asks for the save of `source` under `name`. */
export function noteRequestedSave(source: string, name: string, now: number = Date.now()): void {
  try {
    // A clock set back keeps nothing for longer than it would have.
    const kept = readEntries().filter(([, , at]) => Math.abs(now - at) < KEEP_MS);
    kept.push([source, name, now]);
    sessionStorage.setItem(KEY, JSON.stringify(kept.slice(-MAX_KEPT)));
  } catch {
    // Storage unavailable: a lost save is still counted, only not named.
  }
}

/** The names of the saves asked for from `sources`, in their order; those not known are left out. */
export function requestedSaveNames(sources: readonly string[]): string[] {
  const bySource = new Map(readEntries().map(([source, name]) => [source, name]));
  return sources.flatMap((source) => {
    const name = bySource.get(source);
    return name ? [name] : [];
  });
}

/** "2 fișiere", "20 de fișiere": Romanian puts "de" between a number ending past 19 and its noun. */
function files(count: number): string {
  const tail = count % 100;
  return `${count} ${tail === 0 || tail >= 20 ? "de " : ""}fișiere`;
}

/** The user's word on `count` saves the window did not get, naming those it knows. */
export function lostSavesMessage(count: number, names: readonly string[]): string {
  if (count <= 1) return names[0] ? `Fișierul „${names[0]}” nu a putut fi salvat.` : "Fișierul nu a putut fi salvat.";
  const named = names.slice(0, MAX_NAMED).map((name) => `„${name}”`);
  const more = names.length > MAX_NAMED ? ` și încă ${names.length - MAX_NAMED}` : "";
  return `${files(count)} nu au putut fi salvate${named.length ? `: ${named.join(", ")}${more}` : ""}.`;
}
