import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { SuppliersPage } from "./SuppliersPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/invoices/test-support")).invoiceSonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the supplier form's tax-id lookup", () => {
  it.each([
    [404, "Firma nu a fost găsită în ANAF."],
    [503, "Eroare la căutare CUI."],
  ])("tells a %i apart and sends the trimmed tax id", async (status, text) => {
    const sent: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/furnizori/full`, ({ request }) => {
        sent.push(new URL(request.url).search);
        return HttpResponse.json({ items: [], count: 0 });
      }),
      http.post(`${BROWSER_API}/cui/lookup`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ detail: "x" }, { status });
      }),
    );
    renderPage(<SuppliersPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Adaugă furnizor" }));
    const form = screen.getByRole("region", { name: "Adaugă furnizor nou" });
    fireEvent.change(within(form).getByLabelText("CUI *"), { target: { value: "  RO 16000003 " } });
    fireEvent.click(within(form).getByRole("button", { name: "ANAF" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith(text));
    expect(sent).toEqual(["?is_active=true&limit=25&offset=0", { cui: "RO 16000003", force: false, country: "RO" }]);
    expect(screen.queryByRole("button", { name: "Adaugă furnizor" })).toBeNull();
  });
});

describe("the supplier form's legal name", () => {
  const stored = { id: 1, name: "Materiale Construct SRL", cui: "RO16000050", legal_name: "MATERIALE CONSTRUCT SRL", iban: "RO49AAAA1B31007593840000", is_active: true };

  it.each<[string, typeof stored | null, Record<string, string>, string]>([
    ["an edit of the IBAN keeps a legal name that differs", stored, { iban: "RO09BCYP0000001234567890" }, "MATERIALE CONSTRUCT SRL"],
    ["a renamed supplier keeps a legal name that differs", stored, { name: "Materiale Construct Grup" }, "MATERIALE CONSTRUCT SRL"],
    ["a legal name equal to the old name follows the new one", { ...stored, legal_name: "Materiale Construct SRL" }, { name: "Materiale Construct Grup" }, "Materiale Construct Grup"],
    ["a supplier with no legal name gets its name", { ...stored, legal_name: "" }, { iban: "RO09BCYP0000001234567890" }, "Materiale Construct SRL"],
    ["a new supplier's legal name is its name", null, { cui: "RO77", name: " Depozit Nou SRL " }, "Depozit Nou SRL"],
  ])("%s", async (_case, supplier, typed, legalName) => {
    const sent: Record<string, unknown>[] = [];
    const keep = async ({ request }: { request: Request }) => {
      sent.push({ method: request.method, ...((await request.json()) as object) });
      return HttpResponse.json({ ...stored, id: 1 });
    };
    service.use(
      http.get(`${BROWSER_API}/furnizori/full`, () => HttpResponse.json({ items: supplier ? [supplier] : [], count: supplier ? 1 : 0 })),
      http.patch(`${BROWSER_API}/furnizori/1`, keep),
      http.post(`${BROWSER_API}/furnizori`, keep),
    );
    renderPage(<SuppliersPage />);
    if (supplier) fireEvent.click(await screen.findByRole("button", { name: `Modifică ${supplier.name}` }));
    else fireEvent.click(await screen.findByRole("button", { name: "Adaugă furnizor" }));
    const form = screen.getByRole("region", { name: supplier ? "Modifică furnizor" : "Adaugă furnizor nou" });
    const labels: Record<string, string> = { iban: "IBAN", name: "Nume comercial *", cui: "CUI *" };
    for (const [key, value] of Object.entries(typed)) fireEvent.change(within(form).getByLabelText(labels[key]), { target: { value } });
    fireEvent.click(within(form).getByRole("button", { name: supplier ? "Actualizează" : "Salvează" }));
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(sent[0]).toMatchObject({ method: supplier ? "PATCH" : "POST", legal_name: legalName, ...(typed.iban ? { iban: typed.iban } : {}) });
  });
});
