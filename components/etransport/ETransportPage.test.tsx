import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { InventoryRegisterPage } from "@/components/assets/InventoryRegisterPage";
import { navigationMock, renderPage, resetPageMocks, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ETransportPage } from "./ETransportPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const service = startTestService();

beforeEach(async () => {
  resetPageMocks();
  await resetWorld();
  signIn();
});

const declaration = (id: number, status: string) => ({
  id,
  internal_number: `ETR-${id}`,
  uit_code: status === "submitted" ? "UIT123" : null,
  operation_type: "domestic",
  vehicle_plate: "B 1 ABC",
  pickup_country: "RO",
  delivery_country: "RO",
  goods_weight_kg: "1250.600",
  transport_date: "2026-12-18",
  status,
});

describe("the e-Transport list", () => {
  it("offers submit and cancel on drafts only, and submits with the service's message", async () => {
    const statuses = ["draft", "pending", "submitted", "rejected", "cancelled", "expired"];
    const submits: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/etransport`, () => HttpResponse.json({ items: statuses.map((s, i) => declaration(i + 1, s)), count: statuses.length })),
      http.post(`${BROWSER_API}/etransport/:id/submit`, ({ params }) => {
        submits.push(String(params.id));
        return HttpResponse.json({ message: "Trimisă la ANAF." });
      }),
    );
    const user = userEvent.setup();
    renderPage(<ETransportPage />);
    const rows = await screen.findAllByTestId("etransport-row");
    expect(rows.map((r) => within(r).queryAllByRole("button").map((b) => b.textContent?.trim()))).toEqual([["Submit", "Anulează"], [], [], [], [], []]);
    expect(within(rows[0]).getByText("1251 kg")).toBeInTheDocument();
    await user.click(within(rows[0]).getByRole("button", { name: "Submit" }));
    await waitFor(() => expect(toasts.info).toHaveBeenCalledWith("Trimisă la ANAF.", { duration: 6_000 }));
    expect(submits).toEqual(["1"]);
  });
});

describe("the inventory register", () => {
  it("revalues one row at a time and sends the register's date", async () => {
    const sent: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/mijloace-fixe/registru-inventar`, () =>
        HttpResponse.json({
          total_value: "100.00",
          total_depreciation: "0.00",
          total_net: "100.00",
          rows: [
            { id: 1, inventory_number: "MF-1", name: "Dubă", account: "2133", value: "100.00", accumulated_depreciation: "0.00", net_book_value: "100.00", revalued_value: "100.00" },
            { id: 2, inventory_number: "MF-2", name: "Server", account: "214", value: "50.00", accumulated_depreciation: "0.00", net_book_value: "50.00", revalued_value: null },
          ],
        }),
      ),
      http.post(`${BROWSER_API}/mijloace-fixe/assets/:id/revalue`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ difference: "25.00" });
      }),
    );
    const user = userEvent.setup();
    renderPage(<InventoryRegisterPage />);
    await screen.findByText("(reev.)");
    // The mark is a word of its own, not glued to the name when the row is read or copied.
    expect(screen.getAllByTestId("register-row")[0].children[1].textContent).toBe("Dubă (reev.)");
    const date = screen.getByLabelText("Data");
    await user.clear(date);
    await user.type(date, "2026-06-30");
    await user.click(await screen.findByRole("button", { name: "Reevaluează MF-2" }));
    await user.click(screen.getByRole("button", { name: "Reevaluează MF-1" }));
    expect(screen.getAllByPlaceholderText("Val. justă")).toHaveLength(1);
    const ok = screen.getByRole("button", { name: "OK" });
    expect(ok).toBeDisabled();
    await user.type(screen.getByPlaceholderText("Val. justă"), "125");
    await user.click(ok);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Reevaluat. Diferență: 25.00 RON."));
    expect(sent).toEqual([{ fair_value: 125, event_date: "2026-06-30" }]);
  });
});
