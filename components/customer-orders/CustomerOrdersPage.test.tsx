import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { DialogHost } from "@/components/ui/dialog-host";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { CustomerOrdersPage } from "./CustomerOrdersPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const order = (id: number, status: string, invoice_id: number | null = null) => ({ id, number: `CMD-${id}`, client_id: 1, client_name: "Alfa", order_date: "2026-12-01", status, total: "10.00", currency: "RON", invoice_id, items: [] });

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("customer orders in bulk", () => {
  it.each([
    ["Confirmă", [order(1, "confirmed"), order(2, "invoiced", 7)], "Nicio comandă draft selectată."],
    ["Facturează", [order(1, "cancelled"), order(2, "invoiced", 7)], "Nicio comandă facturabilă selectată."],
    ["Anulează", [order(1, "cancelled"), order(2, "cancelled")], "Nicio comandă de anulat."],
  ])("%s with no eligible order selected says so and calls nothing", async (button, orders, info) => {
    const writes: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/comenzi-clienti`, () => HttpResponse.json(orders)),
      http.post(`${BROWSER_API}/comenzi-clienti/:id/:action`, ({ request }) => {
        writes.push(request.url);
        return HttpResponse.json({});
      }),
    );
    renderPage(
      <>
        <CustomerOrdersPage />
        <DialogHost />
      </>,
    );
    await userEvent.click(await screen.findByRole("checkbox", { name: "Selectează CMD-1" }));
    await userEvent.click(screen.getByRole("checkbox", { name: "Selectează CMD-2" }));
    await userEvent.click(within(screen.getByRole("toolbar")).getByRole("button", { name: button }));
    await waitFor(() => expect(toasts.info).toHaveBeenCalledWith(info));
    expect(screen.queryByText(/Anulezi/)).toBeNull();
    expect(writes).toEqual([]);
  });

  it("invoices only the selected orders without an invoice", async () => {
    const writes: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/comenzi-clienti`, () => HttpResponse.json([order(1, "confirmed"), order(2, "invoiced", 7), order(3, "draft")])),
      http.post(`${BROWSER_API}/comenzi-clienti/:id/factureaza`, ({ params }) => {
        writes.push(String(params.id));
        return HttpResponse.json({ invoice_id: 9 });
      }),
    );
    renderPage(<CustomerOrdersPage />);
    for (const n of [1, 2, 3]) await userEvent.click(await screen.findByRole("checkbox", { name: `Selectează CMD-${n}` }));
    await userEvent.click(within(screen.getByRole("toolbar")).getByRole("button", { name: "Facturează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("2 facturate."));
    expect(writes.sort()).toEqual(["1", "3"]);
  });
});
