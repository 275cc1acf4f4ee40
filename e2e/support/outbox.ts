// The stand-in service's test doors and the page's outbox, for window tests of held writes.
import type { WebElement } from "selenium-webdriver";
import { inject } from "vitest";
import { dismissToasts, type DesktopWindow } from "./desktop-window";
import { DEMO_OWNER } from "./session";

/** Calls the stand-in service directly: a GET, or a POST of `body`. */
export async function standin(path: string, body?: unknown): Promise<Response> {
  return fetch(`${inject("standinUrl")}${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

/** Calls the service as the demo owner would: a read of `path`, or a write of `body` with `method`. */
export async function asOwner<T>(path: string, method = "GET", body?: unknown): Promise<T> {
  const login = await standin("/auth/login", { email: DEMO_OWNER.email, password: DEMO_OWNER.password });
  const { access_token: token } = (await login.json()) as { access_token: string };
  const answer = await fetch(`${inject("standinUrl")}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return answer.json() as Promise<T>;
}

/** The writes the page's outbox still holds. */
export function heldWrites(win: DesktopWindow): Promise<number> {
  return win.run<number>(`
    const open = indexedDB.open("lomerp-offline");
    const db = await new Promise((ok, ko) => { open.onsuccess = () => ok(open.result); open.onerror = () => ko(open.error); });
    try {
      const count = db.transaction("outbox").objectStore("outbox").count();
      return await new Promise((ok, ko) => { count.onsuccess = () => ok(count.result); count.onerror = () => ko(count.error); });
    } finally {
      db.close();
    }
  `);
}

/** What a queued edit says. */
export const QUEUED = "Fără conexiune: modificarea se trimite când revine rețeaua.";

/** Sets a field's value as typing it whole would (React hears the input event). */
export async function typeOver(win: DesktopWindow, field: WebElement, value: string): Promise<void> {
  await win.run(
    `const [el, value] = arguments;
     Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), "value").set.call(el, value);
     el.dispatchEvent(new Event("input", { bubbles: true }));`,
    field,
    value,
  );
}

/** Waits until the field shows `value`. */
export async function shows(win: DesktopWindow, field: WebElement, value: string, what: string): Promise<void> {
  await win.waitUntil(async () => (await field.getAttribute("value")) === value, `${what} to show ${value}`);
}

/** Saves with the service down and waits for the queued text; answers once the outbox holds `held` writes. */
export async function saveQueued(win: DesktopWindow, button: WebElement, held: number): Promise<void> {
  await dismissToasts(win);
  await win.click(button);
  await win.byText(QUEUED);
  await win.waitUntil(async () => (await heldWrites(win)) === held, `the outbox to hold ${held} writes`);
}

/** How many PATCHes of `path` the service took. */
export async function patchesTaken(path: string): Promise<number> {
  const { items } = (await (await standin("/__requests")).json()) as { items: Array<{ method: string; path: string; status: number }> };
  return items.filter((r) => r.method === "PATCH" && r.path === path && r.status < 300).length;
}

/** Lifts the outage and waits until the outbox has delivered everything. */
export async function serviceBack(win: DesktopWindow): Promise<void> {
  await standin("/__outage", { mode: null });
  // The tries while the service was down have stretched the outbox's wait, up to a minute.
  await win.waitUntil(async () => (await heldWrites(win)) === 0, "the outbox to deliver", 90_000);
}
