// Test harness for the stand-in's own tests: one server on a free port per test
// file, its seed restored before every test.
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, beforeEach } from "vitest";
import { DEMO } from "./accounts/seed";
import { createStandin, type Standin } from "./server";

export interface StandinHarness {
  /** The API base, e.g. "http://127.0.0.1:41234/api". */
  readonly base: string;
  readonly standin: Standin;
}

export function serveStandinForTests(): StandinHarness {
  const harness = { base: "", standin: undefined as unknown as Standin };
  beforeAll(async () => {
    harness.standin = createStandin();
    await new Promise<void>((resolve) => harness.standin.server.listen(0, "127.0.0.1", resolve));
    harness.base = `http://127.0.0.1:${(harness.standin.server.address() as AddressInfo).port}/api`;
  });
  afterAll(async () => {
    await new Promise<void>((resolve) => harness.standin.server.close(() => resolve()));
  });
  beforeEach(async () => {
    await fetch(`${harness.base}/__reset`, { method: "POST" });
  });
  return harness;
}

export interface CallAnswer {
  status: number;
  json: any; // eslint-disable-line @typescript-eslint/no-explicit-any
  text: string;
  type: string | null;
}

/** A desktop client of the stand-in signed in before every test, as the demo owner unless told. */
export function signedInDesktopClient(harness: StandinHarness, account: { email: string; password: string } = DEMO.owner) {
  let token = "";
  async function call(method: string, path: string, body?: unknown, auth = true): Promise<CallAnswer> {
    const headers: Record<string, string> = { Accept: "application/json", "X-Client-Type": "desktop" };
    if (body !== undefined) headers["Content-Type"] = "application/json";
    if (auth) headers.Authorization = `Bearer ${token}`;
    const res = await fetch(harness.base + path, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await res.text();
    let json: unknown = text;
    try {
      json = text ? JSON.parse(text) : undefined;
    } catch {
      // not JSON: a preview's HTML or a file
    }
    return { status: res.status, json, text, type: res.headers.get("content-type") };
  }
  beforeEach(async () => {
    const login = await call("POST", "/auth/login", { email: account.email, password: account.password }, false);
    token = login.json.access_token;
  });
  return { call, token: () => token };
}
