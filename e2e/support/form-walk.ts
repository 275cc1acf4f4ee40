import type { Page } from "playwright-core";
import { AREAS, GIVE_UP_MS, SUBMIT, describe, listOpeners, load, markOpened, press, watchTraffic, type Traffic } from "./dialog-walk";

/**
 * The walk over what a user types: on every form of a page and in everything its presses open,
 * every text, number and choice field is typed into (every other one, the rest left as the read
 * filled them; then the form again with the halves swapped), then every read of the page comes
 * back with other values, as after another user's change and the window focused again. What was
 * typed must stay, what was left must show the new values, and the save must send what was typed.
 * The walk finds the forms itself.
 */

/** One field of the form, as the walk typed into it or left it. */
interface Field {
  at: number;
  kind: "text" | "number" | "choice";
  /** What the walk typed or picked, or null for a field it left. */
  typed: string | null;
  /** What the field showed before the reads came back. */
  before: string;
  /** Its label, for the faults. */
  name: string;
  /** Its place among the fields of the same label. */
  nth: number;
}

/** What one form was, for the run's counts. */
export interface FormSeen {
  target: string;
  fields: number;
  typed: number;
  saved: boolean;
}

export interface FormWalk {
  forms: FormSeen[];
  faults: string[];
}

// A read's text that a user reads (a name, a note), as against a code (an enum, a date, a number).
const CODE = /^([a-z][a-z0-9_.-]*|\d{4}-\d\d-\d\d([T ][\d:.]+)?(Z|[+-]\d\d:?\d\d)?|[A-Z0-9_-]+|#[0-9a-fA-F]{3,8}|https?:\/\/\S*|\/\S*|[\w.+-]+@[\w.-]+)$/;
const NUMERIC = /^-?\d+(\.\d+)?$/;
// Keys whose numbers say which record, where, or how many: changing them would draw another page, not another value.
const NOT_A_VALUE = /(^|_)(id|ids|year|month|day|page|pages|per_page|limit|offset|total|count|size|version|order|position|index|sort_order|status|level|code)$|Id$/;
/** What another user's change does to a read's value: a text gets a mark, an amount grows by one. */
const SUFFIX = " (modificat)";

function changedNumber(value: number): number {
  return Number.isInteger(value) ? value + 1 : Math.round((value + 1) * 1e6) / 1e6;
}

function changedNumeric(text: string): string {
  const decimals = text.split(".")[1]?.length ?? 0;
  return (Number(text) + 1).toFixed(decimals);
}

/**
 * A read's answer as it would come back after another user's change of its records: every text
 * a user reads and every amount changes, while ids, codes, dates and counts stay. `seen` gets
 * what each original value becomes (a value seen changed one way and left another is not kept).
 */
export function changeAnswer(body: unknown, seen: Map<string, string | null>, key = ""): unknown {
  const note = (from: string, to: string | null) => {
    const known = seen.get(from);
    seen.set(from, known === undefined || known === to ? to : null);
  };
  if (Array.isArray(body)) return body.map((item) => changeAnswer(item, seen, key));
  if (body && typeof body === "object") return Object.fromEntries(Object.entries(body).map(([k, v]) => [k, changeAnswer(v, seen, k)]));
  if (typeof body === "number" && Number.isFinite(body)) {
    if (NOT_A_VALUE.test(key)) {
      note(String(body), null);
      return body;
    }
    const to = changedNumber(body);
    note(String(body), String(to));
    return to;
  }
  if (typeof body === "string" && body.trim() !== "") {
    if (NUMERIC.test(body)) {
      if (NOT_A_VALUE.test(key)) {
        note(body, null);
        return body;
      }
      const to = changedNumeric(body);
      note(body, to);
      return to;
    }
    if (CODE.test(body)) {
      note(body, null);
      return body;
    }
    note(body, body + SUFFIX);
    return body + SUFFIX;
  }
  return body;
}

/** `whole`: the place of the one value it is part of (a document's blocks, marked `data-one-field`), or -1. */
type FieldInfo = { kind: "text" | "number" | "choice"; type: string; value: string; name: string; options: string[]; whole: number };

/**
 * Runs in the page: the typeable fields of the marked area (the main area for the page's own
 * forms), in order, each marked `data-form-walk` with its place; a field of a dialog counts only
 * for a dialog. Answers each one's kind, type, value, name and (for a picker) its options.
 */
function markTypeable(page: boolean): FieldInfo[] {
  for (const el of document.querySelectorAll("[data-form-walk]")) el.removeAttribute("data-form-walk");
  const area = document.querySelector("[data-walk-area]");
  if (!area) return [];
  const shown = (el: Element) => {
    const box = el.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(el).visibility !== "hidden";
  };
  const flat = (text: string | null | undefined) => (text ?? "").trim().replace(/\s+/g, " ");
  const nameOf = (el: HTMLElement) => {
    // A label's own words, without the text of the control it wraps (a picker's options).
    const wrapping = (el as HTMLInputElement).labels?.[0]?.cloneNode(true) as HTMLElement | undefined;
    for (const inner of wrapping?.querySelectorAll("input, select, textarea") ?? []) inner.remove();
    const label = el.getAttribute("aria-label") || wrapping?.textContent || el.getAttribute("placeholder") || el.getAttribute("name") || el.id;
    return flat(label).slice(0, 60);
  };
  const found: FieldInfo[] = [];
  for (const el of area.querySelectorAll<HTMLElement>("input, textarea, select")) {
    // A toolbar's pickers shape the text being edited (a font size), they are no field of the form.
    if (el.closest('[aria-hidden="true"], [role="search"], [role="toolbar"], nav, thead')) continue;
    if (page && el.closest('[role="dialog"], [role="alertdialog"]')) continue;
    const input = el as HTMLInputElement;
    if (input.disabled || input.readOnly || !shown(el)) continue;
    const tag = el.tagName.toLowerCase();
    const type = tag === "input" ? input.type : tag;
    let kind: FieldInfo["kind"];
    if (tag === "select") kind = "choice";
    else if (type === "number") kind = "number";
    else if (["text", "email", "tel", "url", "textarea", ""].includes(type)) kind = "text";
    else continue;
    // A search box or a filter of a list reads on typing: it is the page's own state, not a form's.
    if (type === "search" || /^(Caută|Cauta|Filtr)/i.test(input.placeholder ?? "") || /^(Caută|Filtr)/i.test(el.getAttribute("aria-label") ?? "")) continue;
    const options = tag === "select" ? [...(el as HTMLSelectElement).options].filter((o) => !o.disabled).map((o) => o.value) : [];
    if (tag === "select" && options.length < 2) continue;
    el.setAttribute("data-form-walk", String(found.length));
    const whole = el.closest("[data-one-field]");
    found.push({ kind, type, value: (el as HTMLInputElement).value, name: nameOf(el), options, whole: whole ? [...area.querySelectorAll("[data-one-field]")].indexOf(whole) : -1 });
  }
  return found;
}

/** Runs in the page: marks the whole main area as what the walk types into. */
function markMain(): boolean {
  for (const el of document.querySelectorAll("[data-walk-area]")) el.removeAttribute("data-walk-area");
  const main = document.querySelector("main");
  main?.setAttribute("data-walk-area", "1");
  return main !== null;
}

/** Runs in the page: the save buttons of the marked area beside the typed fields (each field's nearest), with the fields each one sends. */
function markSaves({ typed, sends }: { typed: number[]; sends: string }): { name: string; fields: number[] }[] {
  for (const el of document.querySelectorAll("[data-form-save]")) el.removeAttribute("data-form-save");
  const area = document.querySelector("[data-walk-area]");
  if (!area) return [];
  const shown = (el: Element) => {
    const box = el.getBoundingClientRect();
    return box.width > 0 && box.height > 0;
  };
  const flat = (text: string | null | undefined) => (text ?? "").trim().replace(/\s+/g, " ");
  const saves = new Map<HTMLButtonElement, number[]>();
  for (const at of typed) {
    let el: Element | null = area.querySelector(`[data-form-walk="${at}"]`);
    // The nearest container of the field that holds a button sending something: a save there is
    // the field's; another (a row's "Adaugă") sends the field its own way, which is not looked at.
    while (el && el !== area.parentElement) {
      const button = [...el.querySelectorAll("button")].find((b) => shown(b) && !b.disabled && new RegExp(sends).test(flat(b.innerText)) && !/test/i.test(flat(b.innerText)));
      if (button) {
        if (/^(Salvează|Înregistrează|Creează|Actualizează|Aplică)/.test(flat(button.innerText))) saves.set(button, [...(saves.get(button) ?? []), at]);
        break;
      }
      el = el.parentElement;
    }
  }
  return [...saves].map(([b, fields], i) => {
    b.setAttribute("data-form-save", String(i));
    return { name: flat(b.innerText).slice(0, 40), fields };
  });
}

// A label may show a read's value (a price "cu adaos"): it is matched without its numbers and marks.
const matchName = (name: string) => name.replaceAll(SUFFIX, "").replace(/[\d.,]+/g, "#");

/** Field `field` among the fields found again: by its place while the form has as many, else by its label and place among its namesakes. */
function find(found: FieldInfo[], field: Field, count: number): FieldInfo | undefined {
  const name = matchName(field.name);
  if (found[field.at] && matchName(found[field.at].name) === name) return found[field.at];
  return found.filter((info) => matchName(info.name) === name)[field.nth] ?? (found.length === count ? found[field.at] : undefined);
}

/** What the walk types into field `at` of a kind: a text of its own, a number of its own, another choice. */
function typedFor(at: number, field: FieldInfo): string | null {
  if (field.kind === "choice") return field.options.find((o) => o !== field.value && o !== "") ?? null;
  if (field.kind === "number") return String(70 + at);
  // A text of numbers (a list of rates, a code of digits) gets numbers, as a user would type there.
  if (/^[\d\s.,;/+-]+$/.test(field.value)) return String(70 + at);
  if (field.type === "email" || /^[\w.+-]+@[\w.-]+$/.test(field.value)) return `tastat${at}@exemplu.ro`;
  if (field.type === "tel") return `+4072200${String(at).padStart(4, "0")}`;
  if (field.type === "url") return `https://tastat${at}.exemplu.ro`;
  return `Tastat ${at} de utilizator`;
}

/** Whether a write's body carries `typed` for a field of `kind` (an amount may go in cents or units). */
function carries(body: string, kind: Field["kind"], typed: string): boolean {
  if (body.includes(typed)) return true;
  if (kind === "text") return body.includes(JSON.stringify(typed).slice(1, -1)) || body.includes(typed.trim());
  const wanted = Number(typed);
  if (!Number.isFinite(wanted)) return false;
  const leaves: unknown[] = [];
  const walk = (value: unknown): void => {
    if (Array.isArray(value)) value.forEach(walk);
    else if (value && typeof value === "object") Object.values(value).forEach(walk);
    else leaves.push(value);
  };
  try {
    walk(JSON.parse(body));
  } catch {
    return false;
  }
  return leaves.some((leaf) => {
    const n = typeof leaf === "number" ? leaf : typeof leaf === "string" && NUMERIC.test(leaf) ? Number(leaf) : NaN;
    // In another unit (cents, micros, per hectare) it is the same digits.
    return Array.from({ length: 13 }, (_, k) => wanted * 10 ** (k - 6)).some((w) => Math.abs(n - w) < 1e-6 * Math.max(1, Math.abs(w)) || Math.round(w) === n);
  });
}

/**
 * The form now marked: types into it, lets every read come back changed, and looks. Answers the
 * faults, and what it saw of the form.
 */
async function walkForm(page: Page, traffic: Traffic, label: string, onPage: boolean, walked: Set<string>, half: number): Promise<{ seen: FormSeen | null; faults: string[] }> {
  const infos = await page.evaluate(markTypeable, onPage);
  // The same form opened by another press (each series' "Serie: …") is walked once.
  const shape = infos.map((info) => `${info.kind} ${info.name}`).join("\n");
  if (infos.length === 0 || walked.has(shape)) return { seen: null, faults: [] };
  walked.add(shape);
  const fields: Field[] = [];
  for (const [at, info] of infos.entries()) {
    // Every other field is left as the read filled it: the first round types the even ones, the second the odd ones.
    const typed = at % 2 === half ? typedFor(at, info) : null;
    const field: Field = { at, kind: info.kind, typed, before: info.value, name: info.name, nth: infos.slice(0, at).filter((other) => matchName(other.name) === matchName(info.name)).length };
    fields.push(field);
    if (typed === null) continue;
    const el = page.locator(`[data-form-walk="${at}"]`);
    const done = info.kind === "choice" ? el.selectOption(typed, { timeout: GIVE_UP_MS }) : el.fill(typed, { timeout: GIVE_UP_MS });
    if (!(await done.then(() => true).catch(() => false))) field.typed = null;
  }
  await traffic.settle();
  // What the fields show once typed (a field may take what was typed its own way: "70" as "70.00");
  // a field the typing itself took away (another kind picked) is not looked at again.
  const typedShown = await page.evaluate(markTypeable, onPage);
  for (const field of fields) {
    const info = find(typedShown, field, infos.length);
    if (!info) field.typed = null;
    // Typing the field refused (a number beyond its bounds) left it as the read filled it.
    else if (field.typed !== null) field.typed = info.value === field.before ? null : info.value;
  }
  // Another user changes the records, and every read of the page comes back: the window focused again.
  const seen = new Map<string, string | null>();
  traffic.changeWith((path, body) => {
    if (process.env.WALK_DEBUG) console.log(`form walk: changed ${path}`);
    return changeAnswer(body, seen);
  });
  if (process.env.WALK_DEBUG) await page.evaluate(() => document.querySelector("[data-form-walk]")?.setAttribute("data-walk-probe", "1"));
  await page.evaluate(() => window.dispatchEvent(new Event("focus")));
  if (process.env.WALK_DEBUG) console.log(`form walk: ${label}: reads coming back changed`);
  await traffic.settle();
  if (process.env.WALK_DEBUG) console.log(`form walk: ${label}: settled, the first field ${(await page.locator("[data-walk-probe]").count()) ? "kept" : "drawn afresh"}`);
  const faults: string[] = [];
  const after = await page.evaluate(markTypeable, onPage);
  const now = (field: Field) => find(after, field, typedShown.length);
  if (process.env.WALK_DEBUG) console.log(`form walk: ${label}: ${JSON.stringify(fields.map((f) => ({ n: f.name, t: f.typed, b: f.before, now: now(f)?.value })))}`);
  const untouched: Field[] = [];
  // A field that is part of one value with a typed field (a document's other blocks) was changed with it.
  const changedWholes = new Set(fields.filter((f) => f.typed !== null).map((f) => infos[f.at].whole).filter((w) => w >= 0));
  for (const field of fields.filter((f) => find(typedShown, f, infos.length))) {
    const info = now(field);
    if (field.typed !== null) {
      if (!info) faults.push(`${label}: the field "${field.name}" was gone once the reads came back`);
      else if (info.value !== field.typed) faults.push(`${label}: the typed "${field.typed}" in "${field.name}" became "${info.value}" when the reads came back`);
    } else untouched.push(field);
  }
  for (const field of untouched) {
    const info = now(field);
    const changed = seen.get(field.before);
    // Only a field that showed a read's value as it came is held to show the changed one, and only
    // a value no default shares by chance (a 0, a 19 % rate, a "%").
    const distinctive = NUMERIC.test(field.before) ? field.before.length >= 4 : field.before.trim().length >= 4;
    if (!info || !changed || !distinctive || field.kind === "choice" || changedWholes.has(infos[field.at].whole)) continue;
    if (info.value !== changed) faults.push(`${label}: "${field.name}", left as "${field.before}", shows "${info.value}", not the read's new "${changed}"`);
  }
  traffic.changeWith(null);
  // The save sends what was typed: each form's first save beside the typed fields.
  const typedFields = fields.filter((f) => f.typed !== null);
  let saved = false;
  const saves = await page.evaluate(markSaves, { typed: typedFields.map((f) => f.at), sends: SUBMIT.source });
  for (const [at, save] of saves.entries()) {
    const sentBefore = traffic.bodies.length;
    await page.locator(`[data-form-save="${at}"]`).click({ timeout: GIVE_UP_MS }).catch(() => undefined);
    await traffic.settle();
    const sent = traffic.bodies.slice(sentBefore);
    // A save its own checks refused (a typed text where a code belongs) sends nothing: nothing to look at.
    if (sent.length === 0) continue;
    saved = true;
    const bodies = sent.join("\n");
    // A field that started empty may be no field of the record (a calculator beside the form): only
    // a field the read filled is held to go out with the save.
    const missing = typedFields.filter((f) => save.fields.includes(f.at) && f.before !== "" && !carries(bodies, f.kind, f.typed!));
    for (const f of missing) faults.push(`${label}: "${save.name}" did not send the typed "${f.typed}" of "${f.name}" (sent ${traffic.writes.slice(sentBefore).join(", ")})`);
  }
  return { seen: { target: label, fields: fields.length, typed: typedFields.length, saved }, faults };
}

/**
 * The whole form walk of one page: its own forms, then each of up to `limit` presses that opens
 * a form or dialog with fields, each on the page loaded afresh. The walk's writes are refused, so
 * nothing it does reaches the other visits.
 */
export async function walkForms(page: Page, url: string, ready?: string, limit = 8): Promise<FormWalk> {
  const traffic = await watchTraffic(page);
  const forms: FormSeen[] = [];
  const faults: string[] = [];
  try {
    traffic.failWith(() => false, { status: 200, body: "" });
    // Each form is walked twice, so that every field is typed into once and left once.
    for (const half of [0, 1]) {
      if (!(await load(page, url, ready))) return { forms, faults: ['shows "Ceva nu a mers bine"'] };
      await traffic.settle();
      // A tab shows the page's own lists, which its own fields are walked with.
      const openers = (await listOpeners(page)).filter((o) => o.role !== "tab");
      await page.evaluate(markMain);
      const walked = new Set<string>();
      const own = await walkForm(page, traffic, "the page's own fields", true, walked, half);
      if (own.seen) forms.push(own.seen);
      faults.push(...own.faults);
      let opened = 0;
      let dirty = true;
      for (const opener of openers) {
        if (opened + (own.seen ? 1 : 0) > limit) break;
        if (dirty) {
          await load(page, url, ready);
          await traffic.settle();
        }
        dirty = true;
        const before = page.url();
        if (!(await press(page, opener))) continue;
        await traffic.settle();
        if (page.url() !== before) continue;
        const label = describe(opener);
        let kind: string | null = await page.evaluate(markOpened, { areas: AREAS, inPlace: false });
        // A section unfolded in place (its fields inside a panel already there) is walked with the
        // page's fields; a press that only lengthens the page's own form (a new line) opened nothing.
        const unfolded = (await page.locator('[data-walk-target][aria-expanded="true"]').count()) > 0;
        if (!kind && unfolded && (await page.evaluate(markMain)) && (await page.evaluate(markTypeable, true)).length > (own.seen?.fields ?? 0)) kind = "inline";
        if (!kind) {
          dirty = false;
          continue;
        }
        const form = await walkForm(page, traffic, label, (await page.locator("main[data-walk-area]").count()) > 0, walked, half);
        if (form.seen) {
          forms.push(form.seen);
          opened += 1;
        }
        faults.push(...form.faults);
      }
    }
    return { forms, faults };
  } finally {
    traffic.changeWith(null);
    await traffic.stop();
  }
}
