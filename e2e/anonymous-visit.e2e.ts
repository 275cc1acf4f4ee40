// A visitor who never signed in in this browser: the public and sign-in pages ask the service
// for no session, so there is no 401 and no console error; after a sign-in the session is restored.
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { signInThroughService, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

describe.skipIf(!standinUrl)("an anonymous visitor", () => {
  let session: BrowserSession | undefined;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1366, height: 768 });
  });
  afterAll(async () => {
    await session?.close();
  });

  it("reads the landing, the help centre and the sign-in page without a session call; a signed-in one is restored", async () => {
    const page = session!.page;
    const refreshes: string[] = [];
    const errors: string[] = [];
    page.on("request", (r) => {
      if (new URL(r.url()).pathname.endsWith("/auth/refresh")) refreshes.push(page.url());
    });
    page.on("console", (m) => {
      if (m.type() === "error") errors.push(m.text());
    });
    for (const [path, heading] of [
      ["/ajutor", /./],
      ["/login", /./],
      ["/", /./],
    ] as const) {
      await page.goto(`${baseUrl}${path}`);
      await page.getByRole("heading", { name: heading }).first().waitFor();
      await page.waitForLoadState("networkidle");
    }
    expect(refreshes).toEqual([]);
    expect(errors).toEqual([]);

    await signInThroughService(page, baseUrl, standinUrl!);
    await page.goto(`${baseUrl}/dashboard`);
    await waitForSignedInPage(page);
    expect(refreshes).toHaveLength(1);
  });
});
