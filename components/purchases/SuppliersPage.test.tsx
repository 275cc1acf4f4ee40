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
