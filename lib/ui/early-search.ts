/** What the page's first script keeps for the palette: a press made before the palette listened. */
interface EarlySearch {
  pending: boolean;
  live: boolean;
}

declare global {
  interface Window {
    __lomEarlySearch?: EarlySearch;
  }
}

/**
 * Runs as the signed-in page's markup is parsed, before its scripts: the markup is drawn well before
 * React has hydrated it and the palette listens, and a Ctrl+K or a press of the search button made
 * meanwhile would reach nothing. It is kept here, and the palette opens on it once it listens.
 */
export const EARLY_SEARCH_SCRIPT = `(function () {
  if (window.__lomEarlySearch) return;
  var early = (window.__lomEarlySearch = { pending: false, live: false });
  window.addEventListener("keydown", function (e) {
    if (early.live || !(e.ctrlKey || e.metaKey) || e.altKey || String(e.key).toLowerCase() !== "k") return;
    e.preventDefault();
    early.pending = !early.pending;
  }, true);
  window.addEventListener("click", function (e) {
    var target = e.target;
    if (!early.live && target && target.closest && target.closest("[data-open-search]")) early.pending = true;
  }, true);
})();`;

/** From now on the palette answers presses itself; answers whether one came before. */
export function takeEarlyPress(): boolean {
  const early = window.__lomEarlySearch;
  if (!early) return false;
  early.live = true;
  const pending = early.pending;
  early.pending = false;
  return pending;
}
