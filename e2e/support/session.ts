import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll } from "vitest";
import { openBrowser, type BrowserSession } from "./chromium";

export const DEMO_OWNER = { email: "ana.popescu@demo.lom.ro", password: "DemoLom-2026!" };
/** The seed's platform operator. */
export const DEMO_OPERATOR = { email: "operator@demo.lom.ro", password: "DemoLom-2026!" };

/** The seed's customer with portal access (Alfa Distribution SRL). */
export const DEMO_PORTAL_CLIENT = { email: "contabilitate@alfa-distribution.ro", password: "Portal-2026!" };

/** Signs the page in to the client portal as the customer, leaving the token where the portal's own sign-in does. */
export async function signInToPortal(page: Page, baseUrl: string, apiUrl: string, account = DEMO_PORTAL_CLIENT): Promise<void> {
  await page.goto(`${baseUrl}/portal/login`);
  await page.waitForLoadState("networkidle");
  const status = await page.evaluate(
    async ({ apiUrl, account }) => {
      const answer = await fetch(`${apiUrl}/portal-client/auth/login`, {
        method: "POST",
        headers: { "Content-Type": "application/json", Accept: "application/json" },
        body: JSON.stringify(account),
      });
      if (answer.ok) localStorage.setItem("portal_client_token", ((await answer.json()) as { access_token: string }).access_token);
      return answer.status;
    },
    { apiUrl, account },
  );
  if (status !== 200) throw new Error(`portal sign-in at the stand-in answered ${status}`);
}

/**
 * Signs in against the stand-in service from inside the page, as the browser client does,
 * so the service's refresh cookie is set; the next page load restores the session from it.
 */
export async function signInThroughService(page: Page, baseUrl: string, apiUrl: string, account = DEMO_OWNER): Promise<void> {
  await page.goto(`${baseUrl}/login`);
  // Let the page's own start-up refresh finish first: its failure clears the refresh cookie.
  await page.waitForLoadState("networkidle");
  const status = await page.evaluate(
    async ({ apiUrl, account }) => {
      const answer = await fetch(`${apiUrl}/auth/login`, {
        method: "POST",
        credentials: "include",
        headers: { "Content-Type": "application/json", Accept: "application/json" },
        body: JSON.stringify({ email: account.email, password: account.password, remember_me: true }),
      });
      // What the client's own sign-in leaves: the sign that this browser holds a session.
      if (answer.ok) localStorage.setItem("lomerp_session_hint", "1");
      return answer.status;
    },
    { apiUrl, account },
  );
  if (status !== 200) throw new Error(`sign-in at the stand-in answered ${status}`);
}

/** The path without the trailing slash of exported pages, and the query. */
export function addressOf(page: Page): string {
  const url = new URL(page.url());
  const path = url.pathname.length > 1 ? url.pathname.replace(/\/+$/, "") : url.pathname;
  return path + url.search;
}

/**
 * Registers, in the calling describe block, a 1,400 × 900 browser signed in as the
 * demo owner (or the account given) on a freshly seeded stand-in, closed when the block ends.
 */
export function useSignedInBrowser(baseUrl: string, standinUrl: string, account = DEMO_OWNER): { readonly page: Page } {
  let session: BrowserSession | undefined;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1400, height: 900 });
    await signInThroughService(session.page, baseUrl, standinUrl, account);
  });
  afterAll(async () => {
    await session?.close();
  });
  return {
    get page() {
      if (!session) throw new Error("the browser is not open yet");
      return session.page;
    },
  };
}

/**
 * Waits until the signed-in page itself shows and answers. Until the stored session is read
 * back the layout is mounted under an anonymous query cache and is mounted afresh once the
 * company is known, so a dialog opened before then closes again; and the layout marks itself
 * interactive only once its effects have run, so a shortcut pressed earlier would be lost.
 */
export async function waitForSignedInPage(page: Page): Promise<void> {
  await page.getByRole("main").getByRole("heading", { level: 1 }).first().waitFor();
  await page.locator('[data-interactive="true"]').waitFor({ state: "attached" });
}

/**
 * Waits until React has hydrated the element, so typing into it or clicking it reaches
 * the page's handlers rather than the bare exported markup.
 */
export async function waitForHydration(target: Locator, timeoutMs = 30_000): Promise<void> {
  // The locator is resolved again on every look: a piece loaded on demand may replace the
  // element React first rendered, and a replaced element never gets its handlers.
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    await target.waitFor({ timeout: Math.max(1, deadline - Date.now()) });
    const hydrated = await target
      .evaluate((el) => Object.keys(el).some((k) => k.startsWith("__reactProps$")), undefined, { timeout: 1_000 })
      .catch(() => false);
    if (hydrated) return;
    if (Date.now() > deadline) throw new Error(`${target} was never hydrated`);
    await target.page().waitForTimeout(50);
  }
}

/**
 * A script expression that moves the page to `path` through the app's own router, as a link
 * inside the client would: the router is the value its context provider holds, found from any
 * rendered element. Answers false when no router was found. Works in Chromium and WebKit.
 */
export function inAppMoveScript(path: string): string {
  return `(function (path) {
    for (const el of document.querySelectorAll("body *")) {
      const key = Object.keys(el).find((k) => k.startsWith("__reactFiber$"));
      if (!key) continue;
      for (let fiber = el[key]; fiber; fiber = fiber.return) {
        const value = fiber.memoizedProps && fiber.memoizedProps.value;
        if (value && ["push", "prefetch", "refresh", "back", "forward"].every((m) => typeof value[m] === "function")) {
          value.push(path);
          return true;
        }
      }
      return false;
    }
    return false;
  })(${JSON.stringify(path)})`;
}

/** Switches the signed-in page to another of the user's companies through the user menu, as a user does. */
export async function switchCompany(page: Page, baseUrl: string, name: string): Promise<void> {
  await page.goto(`${baseUrl}/dashboard`);
  await waitForSignedInPage(page);
  const menuButton = page.getByRole("button", { name: "Meniul utilizatorului" });
  await waitForHydration(menuButton);
  await menuButton.click();
  await page.getByRole("menu").getByRole("menuitem", { name }).click();
  await page.getByRole("menu").waitFor({ state: "hidden" });
  await page.getByText(name, { exact: true }).first().waitFor();
}
