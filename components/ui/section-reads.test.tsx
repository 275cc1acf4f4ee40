import type { ReactElement } from "react";
import { screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { DocviaLinksPage } from "@/components/docvia/DocviaLinksPage";
import { ProductionPage } from "@/components/stock/ProductionPage";
import { StockReportsPage } from "@/components/stock/StockReportsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

type User = ReturnType<typeof userEvent.setup>;

const page = <T,>(items: T[]) => ({ items, count: items.length });
const goods = { id: 11, code: "P1", name: "Șurub", is_service: false, is_active: true, unit: "buc" };
const depot = { id: 1, code: "G1", name: "Depozit central", is_active: true, kind: "commerce" };
const noDocuments = { date_from: "2026-11-01", date_to: "2026-11-30", categories: {} };

/**
 * A read that fills part of a page or of what it opens: failing, its failure (with the retry) shows
 * where its answer would, and what it would fill says nothing false meanwhile; after the retry the answer shows.
 */
describe("a section whose read failed", () => {
  it.each<[string, () => ReactElement, ((u: User) => Promise<void>) | null, string, unknown, Record<string, unknown>, string, (() => unknown) | null]>([
    [
      "the stock card's product filter",
      () => <StockReportsPage />,
      null,
      "/produse",
      page([goods]),
      { "/gestiuni": [depot], "/stoc/miscari": page([]) },
      "Nu am putut încărca produsele.",
      () => screen.getByRole("option", { name: "P1 — Șurub" }),
    ],
    [
      "the stock card's warehouse filter",
      () => <StockReportsPage />,
      null,
      "/gestiuni",
      [depot],
      { "/produse": page([goods]), "/stoc/miscari": page([]) },
      "Nu am putut încărca gestiunile.",
      () => screen.getByRole("option", { name: "G1 — Depozit central" }),
    ],
    [
      "the accountant's documents below the links",
      () => <DocviaLinksPage />,
      null,
      "/contabilitate/doc-via/documents",
      noDocuments,
      { "/contabilitate/doc-via/links": [] },
      "Nu am putut încărca documentele. Reîncearcă sau verifică linkul.",
      () => screen.getByText(/^Niciun document în perioada/),
    ],
    [
      "the recipe form's units",
      () => <ProductionPage />,
      async (u) => u.click(await screen.findByRole("button", { name: /^Rețetă$/ })),
      "/stoc/unitati",
      { units: [{ key: "masa", label: "Masă", units: ["kg", "tonă"] }] },
      { "/produse": page([goods]), "/comenzi-productie": page([]), "/retete": page([]) },
      "Nu am putut încărca unitățile de măsură; se oferă lista standard.",
      () => screen.getAllByRole("option", { name: "tonă" }),
    ],
  ])("%s: the failure with its retry in its place; the retry shows the answer", async (_name, ui, open, read, answer, also, failure, answered) => {
    let broken = true;
    service.use(
      http.get(`${BROWSER_API}${read}`, () => (broken ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json(answer as object))),
      ...Object.entries(also).map(([path, body]) => http.get(`${BROWSER_API}${path}`, () => HttpResponse.json(body as object))),
    );
    const u = userEvent.setup();
    renderPage(ui());
    await open?.(u);
    expect(await screen.findByText(failure)).toHaveAttribute("role", "alert");
    if (answered) expect(() => answered()).toThrow();
    broken = false;
    await u.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    await vi.waitFor(() => expect(screen.queryByText(failure)).toBeNull());
    if (answered) expect(answered()).toBeTruthy();
  });

  it("the recipe form offers the fixed units while the service's did not arrive, and keeps its save", async () => {
    service.use(
      http.get(`${BROWSER_API}/stoc/unitati`, () => HttpResponse.json({}, { status: 500 })),
      http.get(`${BROWSER_API}/produse`, () => HttpResponse.json(page([goods]))),
      http.get(`${BROWSER_API}/comenzi-productie`, () => HttpResponse.json(page([]))),
      http.get(`${BROWSER_API}/retete`, () => HttpResponse.json(page([]))),
    );
    const u = userEvent.setup();
    renderPage(<ProductionPage />);
    await u.click(await screen.findByRole("button", { name: /^Rețetă$/ }));
    await screen.findByText("Nu am putut încărca unitățile de măsură; se oferă lista standard.");
    const lot = screen.getByLabelText("UM lot") as HTMLSelectElement;
    expect([...lot.options].map((o) => o.text)).toEqual(["g", "kg", "mg", "ml", "cl", "dl", "l", "buc", "porție", "set", "pereche"]);
    expect(screen.getByRole("button", { name: /Salvează rețetă/ })).toBeEnabled();
  });
});
