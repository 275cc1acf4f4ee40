// A passing fault of the service in a browser: a 503 of the token renewal at start keeps the
// session's sign and the refresh cookie, the page waits in the no-connection state instead of
// the sign-in page, and its retry opens the page once the service answers again.
import { describe, expect, inject, it } from "vitest";
import { useSignedInBrowser, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

function standin(path: string, body: unknown): Promise<Response> {
  return fetch(`${standinUrl}${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
}

describe.skipIf(!standinUrl)("a passing service fault in a browser", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("waits with no connection through a 503 of the renewal, keeping the session, and opens the page once the service is back", async () => {
    const { page } = session;
    await standin("/__answer", { method: "POST", path: "/auth/refresh", status: 503, headers: { "Content-Type": "application/json" }, body: JSON.stringify({ detail: "Serviciu în mentenanță." }) });
    try {
      await page.goto(`${baseUrl}/facturi`);
      await page.getByRole("heading", { level: 1, name: "Fără conexiune" }).waitFor();
      expect(new URL(page.url()).pathname).toMatch(/^\/facturi\/?$/);
      expect(await page.evaluate(() => localStorage.getItem("lomerp_session_hint"))).toBe("1");
    } finally {
      await standin("/__answer", { method: "POST", path: "/auth/refresh", clear: true });
    }
    const retry = page.getByRole("button", { name: "Încearcă din nou" });
    await waitForHydration(retry);
    await retry.click();
    await page.getByRole("heading", { level: 1, name: "Facturi" }).waitFor();
    expect(new URL(page.url()).pathname).toMatch(/^\/facturi\/?$/);
    expect(await page.evaluate(() => localStorage.getItem("lomerp_session_hint"))).toBe("1");
  });
});
