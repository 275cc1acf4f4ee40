// The stand-in service's test doors and the page's outbox, for window tests of held writes.
import { inject } from "vitest";
import type { DesktopWindow } from "./desktop-window";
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
