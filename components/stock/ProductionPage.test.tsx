import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ProductionPage } from "./ProductionPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();
const page = <T,>(items: T[]) => ({ items, count: items.length });

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the recipe form without the service's units", () => {
  it("says the units could not be read, offers the fixed ones and keeps its save; the retry brings the service's units", async () => {
    let broken = true;
    service.use(
      http.get(`${BROWSER_API}/stoc/unitati`, () => (broken ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ units: [{ key: "masa", label: "Masă", units: ["buc", "kg", "tonă"] }] }))),
      http.get(`${BROWSER_API}/produse`, () => HttpResponse.json(page([{ id: 11, code: "P1", name: "Făină", is_service: false, is_active: true, unit: "kg" }]))),
      http.get(`${BROWSER_API}/comenzi-productie`, () => HttpResponse.json(page([]))),
      http.get(`${BROWSER_API}/retete`, () => HttpResponse.json(page([]))),
    );
    const u = userEvent.setup();
    renderPage(<ProductionPage />);
    await u.click(await screen.findByRole("button", { name: /^Rețetă$/ }));
    const dialog = await screen.findByRole("dialog");
    expect(await within(dialog).findByText("Eroare la încărcare.")).toHaveAttribute("role", "alert");
    const units = () => [...(within(dialog).getByLabelText("UM lot") as HTMLSelectElement).options].map((o) => o.text);
    expect(units()).toEqual(["g", "kg", "mg", "ml", "cl", "dl", "l", "buc", "porție", "set", "pereche"]);
    expect(within(dialog).getByRole("button", { name: /Salvează rețetă/ })).toBeEnabled();
    broken = false;
    await u.click(within(dialog).getByRole("button", { name: "Încearcă din nou" }));
    await vi.waitFor(() => expect(units()).toEqual(["buc", "kg", "tonă"]));
    expect(within(dialog).queryByRole("alert")).toBeNull();
  });
});
