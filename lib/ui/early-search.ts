import { OPEN_SEARCH_EVENT } from "./window-events";

/** What the page's first script keeps for the palette: a press made before the palette listened. */
interface EarlySearch {
  pending: boolean;
  live: boolean;
  /** The last Ctrl+K kept here. */
  taken?: Event;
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
    early.taken = e;
  }, true);
  var searchButton = function (target) {
    return target && target.closest ? target.closest("[data-open-search]") : null;
  };
  window.addEventListener("click", function (e) {
    if (!early.live && searchButton(e.target)) early.pending = true;
  }, true);
  // The layout is mounted afresh once the session's company is known: a button pressed just before
  // and released on its new copy gets no click from the engine, and the press is kept here instead.
  // Where the new copy came during the release itself, WebKit sends the release to the pressed
  // button, now out of the page, and no window listener hears it: the button's own listener does.
  var pressedOn = null;
  var released = function (e) {
    var pressed = pressedOn;
    pressedOn = null;
    if (!pressed || pressed.isConnected || e.button !== 0 || !searchButton(e.target)) return;
    if (early.live) window.dispatchEvent(new Event(${JSON.stringify(OPEN_SEARCH_EVENT)}));
    else early.pending = true;
  };
  window.addEventListener("mousedown", function (e) {
    pressedOn = e.button === 0 ? searchButton(e.target) : null;
    if (pressedOn) pressedOn.addEventListener("mouseup", released, { once: true });
  }, true);
  window.addEventListener("mouseup", released, true);
})();`;

/**
 * Whether this Ctrl+K was already kept here. A key press on markup not yet hydrated makes React
 * hydrate at once, inside the press's own dispatch: the palette starts listening there, takes the
 * kept press, and would then take the same press again as it reaches the window and close itself.
 */
export function keptEarly(event: Event): boolean {
  return window.__lomEarlySearch?.taken === event;
}

/** From now on the palette answers presses itself; answers whether one came before. */
export function takeEarlyPress(): boolean {
  const early = window.__lomEarlySearch;
  if (!early) return false;
  early.live = true;
  const pending = early.pending;
  early.pending = false;
  return pending;
}
