// Test equipment shared by the data layer's tests: a stand-in service through
// MSW, the fake desktop shell, a signed-in session and an empty offline database.
import type { JsonBodyType } from "msw";
import { setupServer, type SetupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, vi } from "vitest";
import { installSessionAuthHooks } from "@/lib/auth/session-hooks";
import { useAuthStore } from "@/lib/auth/store";
import type { Company, User } from "@/lib/auth/types";
import { installFakeShell, type FakeShell } from "@/lib/desktop/fake-bridge";
import { OFFLINE_STORES, openOfflineDb } from "@/lib/offline/db";
import { forgetShownReads } from "@/lib/offline/shown-reads";
import { useOfflinePrefs } from "@/lib/offline/prefs";
import { resetApiBase } from "./api-base";
import { configureApiAuth } from "./auth-hooks";
import { resetRenewalPace } from "./request";

export const SERVICE_ORIGIN = "https://erp.test";
export const DESKTOP_API = `${SERVICE_ORIGIN}/api`;
export const BROWSER_API = "http://localhost:8000/api";

process.env.NEXT_PUBLIC_SERVICE_ORIGIN = SERVICE_ORIGIN;

/** A service stand-in for the whole file; unknown requests fail the test. */
export function startTestService(): SetupServer {
  const server = setupServer();
  beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
  afterEach(() => server.resetHandlers());
  afterAll(() => server.close());
  return server;
}

let shell: FakeShell | null = null;

export function enterDesktop(): FakeShell {
  shell?.uninstall();
  shell = installFakeShell();
  resetApiBase();
  return shell;
}

export function leaveDesktop(): void {
  shell?.uninstall();
  shell = null;
  resetApiBase();
}

export const alice: User = { id: 7, email: "alice@firma.ro", full_name: "Alice Pop" };
export const bob: User = { id: 8, email: "bob@firma.ro", full_name: "Bob Ion" };
export const firmaA: Company = { id: 1, name: "Firma A", cui: "RO1", permissions: ["hr:admin"] };
export const firmaB: Company = { id: 2, name: "Firma B", cui: "RO2", permissions: [] };

export function signIn(user: User = alice, companyId: number | string | null = firmaA.id, token: string | null = "tok-1"): void {
  installSessionAuthHooks();
  useAuthStore.setState({
    accessToken: token,
    user,
    companies: [firmaA, firmaB],
    selectedCompanyId: companyId,
    isHydrated: true,
  });
}

export function setOfflineMode(on: boolean): void {
  useOfflinePrefs.setState({ storeOnDevice: on });
}

export function setBrowserOnline(online: boolean): void {
  vi.spyOn(navigator, "onLine", "get").mockReturnValue(online);
}

export async function wipeOfflineDb(): Promise<void> {
  const db = await openOfflineDb();
  const tx = db.transaction([...OFFLINE_STORES], "readwrite");
  await Promise.all([...OFFLINE_STORES.map((name) => tx.objectStore(name).clear()), tx.done]);
}

/** Back to a signed-out browser with an empty database. */
export async function resetWorld(): Promise<void> {
  vi.restoreAllMocks();
  leaveDesktop();
  configureApiAuth({});
  resetRenewalPace();
  useAuthStore.setState({ accessToken: null, user: null, companies: [], selectedCompanyId: null, isHydrated: false });
  useOfflinePrefs.setState({ storeOnDevice: false, keepFiles: true });
  localStorage.clear();
  forgetShownReads();
  await wipeOfflineDb();
}

/** 200 answers that are not the object a settings read promises; none of them is "nothing stored". */
export const notAnObject: [label: string, body: JsonBodyType][] = [
  ["null", null],
  ["a list", []],
  ["a text", "ok"],
  ["an empty object", {}],
  // Parsed, so the key is the object's own field, not its prototype.
  ["an object holding only __proto__", JSON.parse('{"__proto__":{"sender":"LOM","enabled":true,"host":"smtp.test"}}') as JsonBodyType],
];
