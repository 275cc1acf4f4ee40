/*
 * The in-page timer. Installed before a step's click; it takes the time of the click's
 * pointer-down, then checks in every animation frame whether the page shows what the user
 * waits for, and keeps the first such frame's time. Requests, script chunks and the page's
 * own measures (the desktop bridge's calls...) are kept too, to show where a step's time goes.
 */
export const PROBE_SCRIPT = `
const [predicateSource] = arguments;
const shows = new Function("return (" + predicateSource + ")();");
window.__benchBefore = new WeakSet(document.querySelectorAll("tr"));
const state = { down: null, inDom: null, shown: null, longestFrameGap: 0, frames: 0, longestTask: 0 };
// A timer every 5 ms: its longest gap is the longest the main thread was busy.
let beat = null;
let beatTimer = null;
const heartbeat = () => {
  const now = performance.now();
  state.longestTask = Math.max(state.longestTask, now - beat);
  beat = now;
};
// When the awaited content is first in the document, whether drawn yet or not.
const observer = new MutationObserver(() => {
  if (state.down === null || state.inDom !== null) return;
  let ok = false;
  try { ok = Boolean(shows()); } catch (e) { ok = false; }
  if (ok) { state.inDom = performance.now(); observer.disconnect(); }
});
observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
let settle;
const done = new Promise((resolve) => { settle = resolve; });
let last = null;
const frame = () => {
  const now = performance.now();
  state.longestFrameGap = Math.max(state.longestFrameGap, now - last);
  last = now;
  state.frames += 1;
  let ok = false;
  try { ok = Boolean(shows()); } catch (e) { ok = false; }
  if (ok) {
    state.shown = now;
    clearInterval(beatTimer);
    heartbeat();
    if (state.inDom === null) state.inDom = now;
    observer.disconnect();
    settle();
  } else {
    requestAnimationFrame(frame);
  }
};
const onDown = () => {
  removeEventListener("pointerdown", onDown, true);
  state.down = performance.now();
  last = state.down;
  beat = state.down;
  beatTimer = setInterval(heartbeat, 5);
  requestAnimationFrame(frame);
};
addEventListener("pointerdown", onDown, true);
window.__benchProbe = {
  done,
  report() {
    const from = state.down ?? 0;
    const to = state.shown ?? performance.now();
    const inStep = (e) => e.startTime >= from - 1 && e.startTime <= to;
    const resources = performance.getEntriesByType("resource").filter(inStep).map((e) => ({
      name: e.name, kind: e.initiatorType, start: e.startTime - from, end: e.responseEnd - from,
    }));
    // The page's own measures: bridge calls, the offline database's open.
    const measures = performance.getEntriesByType("measure").filter(inStep).map((e) => ({
      name: e.name, start: e.startTime - from, end: e.startTime + e.duration - from,
    }));
    return { ms: state.shown === null || state.down === null ? null : state.shown - state.down,
      inDomMs: state.inDom === null || state.down === null ? null : state.inDom - state.down,
      longestFrameGap: state.longestFrameGap, frames: state.frames, longestTask: state.longestTask, resources, measures };
  },
};
return true;
`;

/** Runs in the page: the element a step clicks, found by its role-like selector and text. */
export const TARGET_SCRIPT = `
const [selector, text, scope] = arguments;
const fold = (t) => (t || "").replace(/\\s+/g, " ").trim();
const usable = (el) => {
  if (el.id === "bench-bare") return true;
  const box = el.getBoundingClientRect();
  if (box.width === 0 || box.height === 0) return false;
  if (el.closest("[disabled], [aria-disabled=true], [inert]")) return false;
  if (document.querySelector('[data-interactive="false"]') !== null) return false;
  return Object.keys(el).some((k) => k.startsWith("__reactProps$"));
};
const inScope = (el) => scope === "any" || (scope === "main" ? el.closest("main") !== null : el.closest('nav[aria-label="Meniu principal"]') !== null);
const found = Array.from(document.querySelectorAll(selector)).find((el) => inScope(el) && (text === null || fold(el.textContent) === text || fold(el.getAttribute("aria-label")) === text) && usable(el));
if (found) found.scrollIntoView({ block: "center" });
return found || null;
`;

/** Runs in the page: opens a section of the side menu unless it is open. */
export const OPEN_SECTION_SCRIPT = `
const [label] = arguments;
const button = Array.from(document.querySelectorAll('nav[aria-label="Meniu principal"] button[aria-expanded]'))
  .find((b) => (b.textContent || "").trim() === label);
if (!button) return false;
if (button.getAttribute("aria-expanded") === "false") button.click();
return true;
`;

/**
 * Runs in the page: a button that shows a line of text when clicked, over the page as it is
 * or (with "empty") alone in an emptied page, or (with "screen") in an emptied page, filling
 * the window with a table of text, or (with "blur") over the page as a bar that blurs what
 * lies beneath, as the top bar does, for the engine's own figures.
 */
export const BARE_SCRIPT = `
const [mode] = arguments;
if (mode === "empty" || mode === "screen") {
  document.body.replaceChildren();
  for (const sheet of document.querySelectorAll('link[rel="stylesheet"], style')) sheet.remove();
}
document.getElementById("bench-bare")?.remove();
document.getElementById("bench-bare-shown")?.remove();
const button = document.createElement("button");
button.id = "bench-bare";
button.textContent = "Bare";
button.style.cssText = "position:fixed;right:8px;bottom:8px;z-index:99999;padding:8px";
button.addEventListener("click", () => {
  const line = document.createElement("div");
  line.id = "bench-bare-shown";
  if (mode === "blur") {
    line.textContent = "shown";
    line.style.cssText = "position:fixed;left:0;right:0;top:0;height:64px;z-index:99999;background:rgba(255,255,255,0.6);backdrop-filter:blur(8px);-webkit-backdrop-filter:blur(8px)";
  } else if (mode === "screen") {
    const rows = Array.from({ length: 60 }, (_, i) =>
      "<tr>" + Array.from({ length: 8 }, (_, j) => "<td style='padding:2px 6px;border-bottom:1px solid #ddd'>Rând " + i + " coloana " + j + "</td>").join("") + "</tr>");
    line.innerHTML = "<table style='font:14px sans-serif;border-collapse:collapse'>" + rows.join("") + "</table>";
    line.style.cssText = "position:fixed;inset:0;background:#fff;z-index:99998;overflow:hidden";
  } else {
    line.textContent = "shown";
    line.style.cssText = "position:fixed;right:8px;bottom:48px;z-index:99999";
  }
  document.body.append(line);
});
document.body.append(button);
return true;
`;

/**
 * Runs in the page (an async body): waits until it has settled as a user would see it
 * before reaching for the next click, no request ended and a frame drawn for 300 ms
 * (5 s at most), so that both clients start each step from a quiet page.
 */
export const SETTLE_SCRIPT = `
// The engines keep 250 entries by default and drop the rest: a long walk would then count no
// request at all, here and in the step's report.
performance.setResourceTimingBufferSize(1000000);
const deadline = performance.now() + 5000;
let seen = -1;
for (;;) {
  const count = performance.getEntriesByType("resource").length;
  if (count === seen || performance.now() > deadline) return true;
  seen = count;
  await new Promise((resolve) => setTimeout(resolve, 300));
  await new Promise((resolve) => requestAnimationFrame(resolve));
}
`;
