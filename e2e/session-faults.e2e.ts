// A passing fault of the service in a browser: a 503 of the token renewal at start keeps the
// session's sign and the refresh cookie, the page waits in the no-connection state instead of
// the sign-in page, and opens by itself once the service answers again; a refusal of the
// renewal (any 4xx but 408 and 429) ends the session and leads to the sign-in page.
import { describe, expect, inject, it } from "vitest";
import { useSignedInBrowser } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

function standin(path: string, body: unknown): Promise<Response> {
  return fetch(`${standinUrl}${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
}

const renewalAnswering = (status: number, detail: string) =>
  standin("/__answer", { method: "POST", path: "/auth/refresh", status, headers: { "Content-Type": "application/json" }, body: JSON.stringify({ detail }) });
const liftRenewal = () => standin("/__answer", { method: "POST", path: "/auth/refresh", clear: true });

describe.skipIf(!standinUrl)("a passing service fault in a browser", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("waits with no connection through a 503 of the renewal, keeping the session, and opens the page by itself once the service is back", async () => {
    const { page } = session;
    await renewalAnswering(503, "Serviciu în mentenanță.");
    try {
      await page.goto(`${baseUrl}/facturi`);
      await page.getByRole("heading", { level: 1, name: "Fără conexiune" }).waitFor();
      expect(new URL(page.url()).pathname).toMatch(/^\/facturi\/?$/);
      expect(await page.evaluate(() => localStorage.getItem("lomerp_session_hint"))).toBe("1");
    } finally {
      await liftRenewal();
    }
    // No click and no focus change: the timer tries again.
    await page.getByRole("heading", { level: 1, name: "Facturi" }).waitFor();
    expect(new URL(page.url()).pathname).toMatch(/^\/facturi\/?$/);
    expect(await page.evaluate(() => localStorage.getItem("lomerp_session_hint"))).toBe("1");
  });

  it("ends the session at start when the service refuses the renewal with a 403, and leads to the sign-in page", async () => {
    const { page } = session;
    await renewalAnswering(403, "Sesiune revocată.");
    try {
      await page.goto(`${baseUrl}/facturi`);
      await page.waitForURL((url) => url.pathname.replace(/\/+$/, "") === "/login" && url.searchParams.get("next") === "/facturi");
      expect(await page.evaluate(() => localStorage.getItem("lomerp_session_hint"))).toBeNull();
    } finally {
      await liftRenewal();
    }
  });
});
