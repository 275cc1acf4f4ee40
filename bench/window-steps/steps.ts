import { BARE_SCRIPT } from "./probe";

/** The user steps timed in both clients, in the order a user walks them after signing in. */
export interface Target {
  /** CSS selector of the element clicked. */
  selector: string;
  /** Its text or accessible name, exactly. */
  text: string | null;
  /** Where it lies: the side menu or the page's main part. */
  scope: "menu" | "main" | "any";
}

export interface Step {
  name: string;
  /** The menu section to open first (not timed). */
  section?: string;
  /** A page to open first by a full load (not timed). */
  load?: string;
  /** A script to run in the page first (not timed), with its argument. */
  setup?: [string, unknown];
  /** Walked in a window of its own, freshly opened, before anything else is drawn there. */
  fresh?: boolean;
  /** A step to walk first (not timed): another step's name. */
  after?: string;
  target: Target;
  /** Runs in the page: whether it shows what the user waits for. Rows present before the click don't count. */
  shows: string;
}

const freshRow = (path: string) => `() => {
  if (location.pathname.replace(/\\/+$/, "") !== ${JSON.stringify(path)}) return false;
  return Array.from(document.querySelectorAll("main table tbody tr")).some(
    (tr) => !window.__benchBefore.has(tr) && tr.querySelectorAll("td").length >= 2 && tr.getBoundingClientRect().height > 0);
}`;

// Exported pages link with or without the trailing slash.
const menuLink = (href: string): Target => ({ selector: `a[href="${href}"], a[href="${href}/"]`, text: null, scope: "menu" });


export const SIGN_IN_STEP = "sign-in → the dashboard's figures";
export const BLUR_STEP = "bare engine: click → a first blurred bar, over the sign-in page";
export const OVERLAY_STEP = "click → a line of text over the dashboard (no page code)";
export const BARE_STEP = "bare engine: click → a line of text, page emptied";
export const SCREEN_STEP = "bare engine: click → a screen of new text, page emptied";

export const STEPS: Step[] = [
  {
    name: BLUR_STEP,
    fresh: true,
    setup: [BARE_SCRIPT, "blur"],
    target: { selector: "#bench-bare", text: null, scope: "any" },
    shows: `() => document.getElementById("bench-bare-shown") !== null`,
  },
  {
    name: SIGN_IN_STEP,
    target: { selector: "button", text: "Autentificare", scope: "any" },
    shows: `() => Array.from(document.querySelectorAll('main a[href^="/plati"]')).some((a) => a.textContent.includes("Încasări") && /\\d/.test(a.textContent))`,
  },
  { name: "menu → first row of /facturi (first visit)", section: "Vânzări", target: menuLink("/facturi"), shows: freshRow("/facturi") },
  { name: "menu → first row of /clienti", section: "Vânzări", target: menuLink("/clienti"), shows: freshRow("/clienti") },
  { name: "menu → first row of /contracte", section: "Vânzări", target: menuLink("/contracte"), shows: freshRow("/contracte") },
  { name: "menu → first row of /produse-servicii", section: "Stocuri", target: menuLink("/produse-servicii"), shows: freshRow("/produse-servicii") },
  {
    name: "menu → the journal on /contabilitate",
    section: "Contabilitate",
    target: menuLink("/contabilitate"),
    shows: `() => location.pathname.replace(/\\/+$/, "") === "/contabilitate" &&
      (document.querySelector('[data-testid="journal-row"]') !== null || document.querySelector("main")?.textContent.includes("Niciun articol contabil în interval."))`,
  },
  {
    name: "new-invoice form → first field",
    after: "menu → first row of /facturi (first visit)",
    target: { selector: "button", text: "Adaugă factură", scope: "main" },
    shows: `() => { const f = document.querySelector('main section[aria-label^="Formular"] input, main section[aria-label^="Formular"] select');
      return f !== null && f.getBoundingClientRect().height > 0; }`,
  },
  {
    name: "contract editor → text editable",
    load: "/contracte/101",
    target: { selector: "button", text: "Editează", scope: "main" },
    shows: `() => { const e = document.querySelector('[aria-label="Conținut contract"][contenteditable="true"]');
      return e !== null && e.textContent.includes("Plata se face lunar"); }`,
  },
  {
    name: OVERLAY_STEP,
    load: "/dashboard",
    setup: [BARE_SCRIPT, "over"],
    target: { selector: "#bench-bare", text: null, scope: "any" },
    shows: `() => document.getElementById("bench-bare-shown") !== null`,
  },
  {
    name: BARE_STEP,
    setup: [BARE_SCRIPT, "empty"],
    target: { selector: "#bench-bare", text: null, scope: "any" },
    shows: `() => document.getElementById("bench-bare-shown") !== null`,
  },
  {
    name: SCREEN_STEP,
    setup: [BARE_SCRIPT, "screen"],
    target: { selector: "#bench-bare", text: null, scope: "any" },
    shows: `() => document.getElementById("bench-bare-shown") !== null`,
  },
];
