import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { navigationMock, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { onWriteSent } from "@/lib/api/write-listeners";
import { localToday } from "@/lib/invoices/display-dates";
import { createAppQueryClient, refreshAfterWrite } from "@/lib/query/query-client";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { CollectPaymentDialog } from "./CollectPaymentDialog";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const invoice = { id: 41, document_number: "FCT-0041", client_id: 3, client_name: "Alfa SRL", total: "1210.00", paid_amount: "500.00", currency: "RON" };

function serve(methods: string[] = [], defaultMethod = "") {
  const posted: unknown[] = [];
  const opened: string[] = [];
  service.use(
    http.get(`${BROWSER_API}/companies/current/settings`, () =>
      HttpResponse.json({ invoicing: { enabled_payment_methods: methods, default_payment_method: defaultMethod }, branding: {}, portal: {}, notifications: {} }),
    ),
    http.get(`${BROWSER_API}/conturi-casa`, ({ request }) => {
      expect(new URL(request.url).search).toBe("?is_active=true");
      return HttpResponse.json({
        items: [
          { id: 1, name: "Casa Sediu", account_type: "cash", currency: "RON", is_active: true, is_default: false },
          { id: 2, name: "BCR", account_type: "bank", currency: "RON", is_active: true, is_default: true },
        ],
        count: 2,
      });
    }),
    http.get(`${BROWSER_API}/plati`, ({ request }) => {
      expect(new URL(request.url).search).toBe("?direction=incoming&limit=50");
      return HttpResponse.json({
        items: [
          { id: 8, direction: "incoming", method: "cash", amount: "500.00", currency: "RON", payment_date: "2026-12-10", status: "confirmed", reference: "CH-1", allocations: [{ id: 1, invoice_id: 41, invoice_number: "FCT-0041", amount: "500.00" }], receipt: { id: 3, document_number: "CHT-0001", has_pdf: true } },
          { id: 9, direction: "incoming", method: "card", amount: "20.00", currency: "RON", payment_date: "2026-12-11", status: "confirmed", allocations: [{ id: 2, invoice_id: 99, invoice_number: "FCT-0099", amount: "20.00" }], receipt: null },
        ],
        count: 2,
      });
    }),
    http.post(`${BROWSER_API}/plati`, async ({ request }) => {
      posted.push(await request.json());
      return HttpResponse.json({ id: 10, receipt: { id: 4, document_number: "CHT-0002", has_pdf: true } }, { status: 201 });
    }),
    http.get(`${BROWSER_API}/chitante/:id/download`, ({ params }) => {
      opened.push(String(params.id));
      return new HttpResponse("%PDF-1.4", { headers: { "Content-Type": "application/pdf" } });
    }),
  );
  return { posted, opened };
}

function renderDialog() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const invalidated = vi.spyOn(client, "invalidateQueries");
  const onClose = vi.fn();
  render(
    <QueryClientProvider client={client}>
      <CollectPaymentDialog open invoice={invoice} onClose={onClose} />
    </QueryClientProvider>,
  );
  return { invalidated, onClose };
}

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
  vi.spyOn(window, "open").mockImplementation(() => null);
  URL.createObjectURL = vi.fn(() => "blob:receipt");
  URL.revokeObjectURL = vi.fn();
});

describe("collecting an invoice", () => {
  it("sends the rest as a two-decimal amount in the invoice's currency, then reloads what changed and opens the receipt", async () => {
    const seen = serve(["cash", "bank_transfer"], "cash");
    const { invalidated, onClose } = renderDialog();
    const method = await screen.findByLabelText("Metodă plată");
    await waitFor(() => expect(method).toHaveValue("cash"));
    expect([...(method as HTMLSelectElement).options].map((o) => o.textContent)).toEqual(["Transfer bancar (OP)", "Numerar"]);
    expect(screen.getByLabelText("Sumă încasată")).toHaveValue(710);
    await waitFor(() => expect(screen.getByLabelText("Cont casă / bancă")).toHaveValue("1"));
    expect(await screen.findByText("Încasări anterioare (1)")).toBeInTheDocument();
    expect(screen.getByText(/2026-12-10 — 500\.00 RON • Numerar • CH-1 • CHT-0001/)).toBeInTheDocument();

    await userEvent.type(screen.getByPlaceholderText("ex: OP 123/2026, CH-456"), "CH-2");
    await userEvent.click(screen.getByRole("button", { name: "Înregistrează încasarea" }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(seen.posted).toEqual([
      {
        direction: "incoming",
        method: "cash",
        amount: "710.00",
        payment_date: localToday(),
        currency: "RON",
        cash_account_id: 1,
        client_id: 3,
        invoice_id: 41,
        reference: "CH-2",
        notes: "",
      },
    ]);
    const keys = invalidated.mock.calls.map(([filters]) => filters?.queryKey);
    expect(keys).toEqual(expect.arrayContaining([["invoices"], ["payments"], ["payments-by-invoice"], ["dashboard-summary"]]));
    expect(toasts.success).toHaveBeenCalledWith("Încasare înregistrată: 710.00 RON");
    expect(toasts.success).toHaveBeenCalledWith("Chitanța CHT-0002 a fost generată.");
    await waitFor(() => expect(seen.opened).toEqual(["4"]));
  });

  it("blocks cash above the legal cap and amounts that round to nothing, and switches the account with the method", async () => {
    serve();
    renderDialog();
    const amount = await screen.findByLabelText("Sumă încasată");
    const save = screen.getByRole("button", { name: "Înregistrează încasarea" });
    await waitFor(() => expect(screen.getByLabelText("Cont casă / bancă")).toHaveValue("2"));
    await userEvent.selectOptions(screen.getByLabelText("Metodă plată"), "cash");
    expect(screen.getByLabelText("Cont casă / bancă")).toHaveValue("1");
    expect(screen.getByText("Se va genera automat chitanță (max. 5.000 lei, Legea 70/2015).")).toBeInTheDocument();

    await userEvent.clear(amount);
    await userEvent.type(amount, "5000.01");
    expect(save).toBeDisabled();
    expect(screen.getByRole("alert")).toHaveTextContent("plafonate legal la 5.000 lei");
    expect(screen.getByText("Suma depășește restul (710.00) — diferența va rămâne necalocată.")).toBeInTheDocument();

    await userEvent.clear(amount);
    await userEvent.type(amount, "0.004");
    expect(save).toBeDisabled();
    await userEvent.clear(amount);
    await userEvent.type(amount, "5000");
    expect(save).toBeEnabled();
  });

  it("keeps the typed method, account and amount when cancelling an earlier collection reads everything again", async () => {
    const seen = serve(["cash", "bank_transfer", "compensation"], "cash");
    let cancelled = false;
    service.use(
      http.post(`${BROWSER_API}/plati/8/cancel`, () => {
        cancelled = true;
        return HttpResponse.json({ id: 8, status: "cancelled" });
      }),
      // The cancel moved money back: the accounts read comes back with other balances.
      http.get(`${BROWSER_API}/conturi-casa`, () =>
        HttpResponse.json({
          items: [
            { id: 1, name: "Casa Sediu", account_type: "cash", currency: "RON", is_active: true, is_default: false, balance: cancelled ? "0.00" : "500.00" },
            { id: 2, name: "BCR", account_type: "bank", currency: "RON", is_active: true, is_default: true, balance: "100.00" },
          ],
          count: 2,
        }),
      ),
    );
    // The app's cache: every write the service took reads everything again.
    const client = createAppQueryClient();
    onTestFinished(onWriteSent(() => void refreshAfterWrite(client)));
    render(
      <QueryClientProvider client={client}>
        <CollectPaymentDialog open invoice={invoice} onClose={() => {}} />
      </QueryClientProvider>,
    );
    const method = await screen.findByLabelText("Metodă plată");
    await waitFor(() => expect(method).toHaveValue("cash"));
    await waitFor(() => expect(screen.getByLabelText("Cont casă / bancă")).toHaveValue("1"));
    await userEvent.selectOptions(method, "compensation");
    await waitFor(() => expect(screen.getByLabelText("Cont casă / bancă")).toHaveValue("2"));
    await userEvent.selectOptions(screen.getByLabelText("Cont casă / bancă"), "1");
    await userEvent.clear(screen.getByLabelText("Sumă încasată"));
    await userEvent.type(screen.getByLabelText("Sumă încasată"), "7");

    await userEvent.click(await screen.findByRole("button", { name: "Anulează" }));
    await waitFor(() => expect(useDialogQueue.getState().queue.length).toBeGreaterThan(0));
    act(() => useDialogQueue.getState().answer(useDialogQueue.getState().queue[0].id, true));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Plată anulată — status factură recalculat."));
    await waitFor(() => expect(client.isFetching()).toBe(0));

    expect(method).toHaveValue("compensation");
    expect(screen.getByLabelText("Cont casă / bancă")).toHaveValue("1");
    expect(screen.getByLabelText("Sumă încasată")).toHaveValue(7);
    await userEvent.click(screen.getByRole("button", { name: "Înregistrează încasarea" }));
    await waitFor(() => expect(seen.posted).toHaveLength(1));
    expect(seen.posted[0]).toMatchObject({ method: "compensation", cash_account_id: 1, amount: "7.00" });
  });
});
