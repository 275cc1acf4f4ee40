import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { describe, expect, inject, it } from "vitest";
import { REPO_ROOT } from "./support/servers";
import { addressOf, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const screenshotDir = resolve(REPO_ROOT, "build/screenshots");

const pathIs = (path: string) => (url: URL) => url.pathname.replace(/\/+$/, "") === path;

describe.skipIf(!standinUrl)("bell, presence and assistant against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("the bell counts the unread items and opens an offer's list on it, marking it read", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/dashboard`);
    const bell = page.getByRole("button", { name: "Notificări" });
    await expect(bell.getByText("2").waitFor({ timeout: 20_000 })).resolves.toBeUndefined();
    await bell.click();
    await page.getByRole("heading", { name: "Notificări" }).waitFor();
    mkdirSync(screenshotDir, { recursive: true });
    await page.screenshot({ path: resolve(screenshotDir, "notifications-panel-1400x900.png") });
    await page.getByText("Ofertă acceptată").click();
    await page.waitForURL(pathIs("/oferte"));
    expect(addressOf(page)).toBe("/oferte?highlight=7");
    await expect(bell.getByText("1").waitFor({ timeout: 20_000 })).resolves.toBeUndefined();
  });

  it("pages tell the service where the visitor is", async () => {
    const answer = await fetch(`${standinUrl}/__requests`);
    const { items } = (await answer.json()) as { items: Array<{ method: string; path: string; body_keys: string[] }> };
    const pings = items.filter((r) => r.method === "POST" && r.path === "/stats/ping");
    expect(pings.length).toBeGreaterThan(0);
    expect(pings.at(-1)!.body_keys.sort()).toEqual(["company_id", "label", "nav", "path", "vid"]);
  });

  it("the assistant proposes a draft invoice, shows the call, and runs it only after Confirmă", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/dashboard`);
    await waitForSignedInPage(page);
    const field = page.getByPlaceholder("Scrie o comandă sau o întrebare…");
    const opener = page.getByRole("button", { name: "Deschide asistentul AI" });
    await waitForHydration(opener);
    await opener.click();
    await field.fill("Fă o factură pentru Beta Logistic SRL");
    await field.press("Enter");
    await page.getByText("Am pregătit o factură ciornă pentru Beta Logistic SRL. Confirmă ca s-o creez.").waitFor();
    await page.getByText("POST /facturi/draft").waitFor();
    mkdirSync(screenshotDir, { recursive: true });
    await page.screenshot({ path: resolve(screenshotDir, "assistant-proposal-1400x900.png") });
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Executat.").waitFor();
    await page.waitForURL(pathIs("/facturi"));

    const answer = await fetch(`${standinUrl}/__requests`);
    const { items } = (await answer.json()) as { items: Array<{ method: string; path: string; status: number }> };
    expect(items.filter((r) => r.path === "/facturi/draft")).toEqual([expect.objectContaining({ method: "POST", status: 201 })]);
  });
});
