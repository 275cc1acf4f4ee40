import { readFile } from "node:fs/promises";
import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { presetRange } from "@/lib/analytics/kit";
import { addressOf, useSignedInBrowser } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const reportRequest = (page: Page, path: string) => page.waitForRequest((r) => new URL(r.url()).pathname === `/api${path}` && r.method() === "GET");

describe.skipIf(!standinUrl)("the company dashboard against the stand-in", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("shows today's figures, switches periods and leads from its actions and cards", async () => {
    const { page } = session;
    const today = reportRequest(page, "/dashboard/summary");
    await page.goto(`${baseUrl}/dashboard`);
    expect(new URL((await today).url()).searchParams.get("period")).toBe("today");
    await page.getByRole("heading", { level: 1, name: "Astăzi" }).waitFor();

    // The period buttons are drawn from the fetched summary, so the page is live once they show.
    const month = reportRequest(page, "/dashboard/summary");
    await page.getByRole("button", { name: "Luna", exact: true }).click();
    expect(new URL((await month).url()).searchParams.get("period")).toBe("month");
    await page.getByRole("heading", { level: 1, name: "Luna aceasta" }).waitFor();
    await page.getByText("vs perioada anterioară").first().waitFor();

    const notes = page.getByRole("region", { name: "Notes" });
    await expect(notes.getByRole("link", { name: /plata restantă/ }).getAttribute("href")).resolves.toMatch(/^\/agenda\/1\/?$/);
    const actions = page.getByRole("region", { name: "Acțiuni necesare" });
    await actions.getByRole("link", { name: /Facturi neîncasate/ }).click();
    await page.getByRole("heading", { level: 1, name: "Facturi" }).waitFor();
    expect(addressOf(page)).toBe("/facturi?filtru=neplatite");
  });
});

describe.skipIf(!standinUrl)("the analysis pages against the stand-in", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("moves the overview's dates with the preset, exports CSV and PDF and asks the AI", async () => {
    const { page } = session;
    const first = reportRequest(page, "/insights/overview");
    await page.goto(`${baseUrl}/analize`);
    const six = presetRange("6m");
    expect(new URL((await first).url()).search).toBe(`?date_from=${six.from}&date_to=${six.to}`);
    await page.getByText("Vânzări pe agent").waitFor();
    await page.locator("svg.recharts-surface").first().waitFor();

    const year = presetRange("year");
    const moved = reportRequest(page, "/insights/overview");
    await page.getByRole("button", { name: "Anul curent" }).click();
    expect(new URL((await moved).url()).search).toBe(`?date_from=${year.from}&date_to=${year.to}`);
    await page.getByText("Vânzări pe agent").waitFor();

    const csvDownload = page.waitForEvent("download");
    await page.getByRole("button", { name: "CSV", exact: true }).click();
    const csv = await csvDownload;
    expect(csv.suggestedFilename()).toBe(`analize_${year.from}_${year.to}.csv`);
    const bytes = await readFile(await csv.path());
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const lines = bytes.subarray(3).toString("utf8").split("\n");
    expect(lines[0]).toBe("Indicator,Valoare");
    expect(lines).toContain("Agent,Facturat,Nr facturi");
    expect(lines.find((l) => l.startsWith('"Ion'))).toMatch(/^"Ion ""Nelu"" Popescu",\d+\.\d{2},14$/);

    const pdfDownload = page.waitForEvent("download");
    await page.getByRole("button", { name: "PDF", exact: true }).click();
    const pdf = await pdfDownload;
    expect(pdf.suggestedFilename()).toBe(`analize_${year.from}_${year.to}.pdf`);
    expect((await readFile(await pdf.path())).subarray(0, 5).toString("latin1")).toBe("%PDF-");

    const panel = page.getByRole("region", { name: "Sugestii pentru îmbunătățire" });
    await panel.getByRole("button", { name: "Generează cu AI" }).click();
    await panel.getByText("Renegociază transportul").waitFor();
    await panel.getByText("AI", { exact: true }).waitFor();
  });

  it.each([
    ["Vânzări", "/analize/vanzari", "/insights/sales-detail", "Top produse & servicii", "Bloc BCA 60x25x20"],
    ["Clienți", "/analize/clienti", "/insights/customers", "Clienți inactivi (risc de churn)", "acum 1 ani"],
    ["Profitabilitate", "/analize/profitabilitate", "/insights/profitability", "Marjă pe client", "Beta Servicii SRL"],
    ["Încasări", "/analize/incasari", "/insights/collections", "Top rău-platnici", "104 zile"],
    ["Stocuri", "/analize/stocuri", "/insights/inventory", "Stoc sub minim", "Adeziv gresie 25kg"],
  ])("draws %s from its report", async (title, path, report, table, row) => {
    const { page } = session;
    const request = reportRequest(page, report);
    await page.goto(`${baseUrl}${path}`);
    const search = new URL((await request).url()).search;
    if (report === "/insights/inventory") expect(search).toBe("");
    else expect(search).toMatch(/^\?date_from=.+&date_to=.+$/);
    await page.getByRole("heading", { level: 1, name: title }).waitFor();
    await page.getByRole("navigation", { name: "Analize", exact: true }).locator('[aria-current="page"]').getByText(title, { exact: true }).waitFor();
    await page.getByRole("region", { name: table }).getByText(row).waitFor();
    await page.locator("svg.recharts-surface").first().waitFor();
  });
});
