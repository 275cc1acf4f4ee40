import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import type { Client } from "@/lib/api/clients";
import { companiesApi } from "@/lib/api/companies";
import type { Invoice } from "@/lib/api/invoices";
import type { DocumentSeries } from "@/lib/api/series";
import { companySettingsQueryKey } from "@/lib/api/settings";
import { localIsoDateAfter } from "@/lib/sales/due-dates";
import { DocumentForm } from "./DocumentForm";

const service = startTestService();

const fireDate = (input: HTMLElement, value: string) => fireEvent.change(input, { target: { value } });

const series: DocumentSeries[] = [
  { id: 1, document_type: "invoice", code: "FCB", number_prefix: "", next_number: 1, number_padding: 4, is_default: false, is_active: true },
  { id: 2, document_type: "invoice", code: "FCT", number_prefix: "", next_number: 43, number_padding: 4, is_default: true, is_active: true },
];
const clients: Client[] = [
  { id: 7, type: "company", name: "Alfa Distribution SRL", cui: "RO16000010", city: "București", payment_term_days: 15 },
  { id: 8, type: "company", name: "Beta Servicii SRL", cui: "16000020", payment_term_days: null },
];

/** An invoice as the service keeps it, opened in the form. */
const openedInvoice = {
  id: 5,
  document_type: "invoice",
  series_id: 2,
  document_number: "FCT-0041",
  client_id: 7,
  client_name: "Alfa Distribution SRL",
  issue_date: "2026-12-01",
  due_date: "2026-12-16",
  currency: "RON",
  subtotal: "250.00",
  discount_amount: "25.00",
  vat_total: "41.85",
  total: "266.85",
  efactura_status: "not_sent",
  items: [
    { name: "A", quantity: 2, unit_price: 100, vat_rate: 21, discount_percent: 0 },
    { name: "B", quantity: 1, unit_price: 50, vat_rate: 9, discount_percent: 0 },
  ],
} as unknown as Invoice;

function serve(invoicing: Record<string, unknown>) {
  service.use(
    http.get(`${BROWSER_API}/companies/current/settings`, () => HttpResponse.json({ invoicing, branding: {}, portal: {}, notifications: {} })),
    http.get(`${BROWSER_API}/produse`, () => HttpResponse.json({ items: [], count: 0 })),
    http.get(`${BROWSER_API}/facturi/items-history`, () => HttpResponse.json([])),
    http.get(`${BROWSER_API}/clienti/:id`, ({ params }) => HttpResponse.json({ ...clients.find((c) => String(c.id) === params.id), price_list_id: null })),
    http.get(`${BROWSER_API}/hr/angajati`, () => HttpResponse.json([])),
  );
}

beforeEach(async () => {
  await resetWorld();
  signIn();
});

describe("the sales document form", () => {
  it("starts from the default series and the company's due days, and issues what it shows", async () => {
    serve({ default_due_days: 10, vat_rates: [0, 9, 21], default_vat_rate: 21 });
    const onSubmit = vi.fn();
    const u = userEvent.setup();
    renderPage(<DocumentForm clients={clients} series={series} onSubmit={onSubmit} onClose={() => {}} />);

    expect(screen.getByRole("button", { name: "Serie: FCT" })).toBeInTheDocument();
    expect(screen.getByLabelText("Număr")).toHaveValue("0043");
    await waitFor(() => expect(screen.getByLabelText("Scadență")).toHaveValue(localIsoDateAfter(10)));

    await u.type(screen.getByLabelText("Client"), "beta");
    await u.click(await screen.findByRole("option", { name: /Beta Servicii SRL/ }));
    // No term of its own: the company's 10 days.
    expect(screen.getByLabelText("Scadență")).toHaveValue(localIsoDateAfter(10));
    await u.clear(screen.getByLabelText("Client"));
    await u.type(screen.getByLabelText("Client"), "alfa");
    await u.click(await screen.findByRole("option", { name: /Alfa Distribution SRL/ }));
    expect(screen.getByLabelText("Scadență")).toHaveValue(localIsoDateAfter(15));

    await u.type(screen.getByLabelText("Articol rândul 1"), "BCA");
    const quantity = screen.getByLabelText("Cantitate rândul 1");
    await u.clear(quantity);
    await u.type(screen.getByLabelText("Preț rândul 1"), "{backspace}11,50");
    // Leaving an empty quantity shows the 1 that is issued.
    expect(quantity).toHaveValue("1");
    await u.selectOptions(screen.getByLabelText("TVA rândul 1"), "9");
    expect(within(screen.getByRole("group", { name: "Totaluri" })).getByText("1,04 Lei")).toBeInTheDocument();
    expect(screen.getByTestId("line-total-1")).toHaveTextContent("12,54");

    await u.click(screen.getByRole("button", { name: "Salvează" }));
    expect(onSubmit).toHaveBeenCalledTimes(1);
    const payload = onSubmit.mock.calls[0][0];
    expect(payload).toMatchObject({
      client_id: 7,
      series_id: 2,
      currency: "RON",
      due_date: localIsoDateAfter(15),
      discount_amount: 0,
      items: [{ name: "BCA", quantity: 1, unit_price: 11.5, vat_rate: 9, unit: "buc", discount_percent: 0 }],
      recurrence: { enabled: false },
    });
    expect(payload).not.toHaveProperty("number");
    expect(payload).not.toHaveProperty("exchange_rate");
  });

  it("falls back to 30 days when the company has no due days", async () => {
    serve({ vat_rates: [] });
    renderPage(<DocumentForm clients={clients} series={series} onSubmit={() => {}} onClose={() => {}} />);
    await waitFor(() => expect(screen.getByLabelText("Scadență")).toHaveValue(localIsoDateAfter(30)));
    // Empty company rates: the standard ones.
    expect(within(screen.getByLabelText("TVA rândul 1")).getAllByRole("option").map((o) => o.textContent)).toEqual(["0%", "5%", "9%", "11%", "21%"]);
  });

  it.each([
    ["read after it opens", false],
    ["already read when it opens", true],
  ])("a fresh form with the company's due days closes without asking (settings %s)", async (_, read) => {
    serve({ default_due_days: 10 });
    const onClose = vi.fn();
    const queries = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    if (read) await queries.fetchQuery({ queryKey: companySettingsQueryKey, queryFn: () => companiesApi.getSettings() });
    render(
      <QueryClientProvider client={queries}>
        <DocumentForm clients={clients} series={series} onSubmit={() => {}} onClose={onClose} />
      </QueryClientProvider>,
    );
    if (read) expect(screen.getByLabelText("Scadență")).toHaveValue(localIsoDateAfter(10));
    await waitFor(() => expect(screen.getByLabelText("Scadență")).toHaveValue(localIsoDateAfter(10)));
    await userEvent.click(screen.getByRole("button", { name: "Închide formularul" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog", { name: "Modificări nesalvate" })).not.toBeInTheDocument();
  });

  it("a document discount spreads over the rates; the payload carries it to two decimals", async () => {
    serve({ default_due_days: 30 });
    const invoice = openedInvoice;
    const onSubmit = vi.fn();
    const u = userEvent.setup();
    renderPage(<DocumentForm initialInvoice={invoice} clients={clients} series={series} onSubmit={onSubmit} onClose={() => {}} />);
    const totals = screen.getByRole("group", { name: "Totaluri" });
    expect(within(totals).getByText("41,85 Lei")).toBeInTheDocument();
    expect(within(totals).getByText("266,85 Lei")).toBeInTheDocument();
    expect(screen.getByLabelText("Număr")).toHaveValue("0041");
    expect(screen.getByRole("button", { name: "Serie: FCT" })).toBeDisabled();
    await u.click(screen.getByRole("button", { name: "Salvează" }));
    expect(onSubmit.mock.calls[0][0]).toMatchObject({ discount_amount: 25, items: [{ name: "A" }, { name: "B" }] });
    // An untouched number is not sent; a typed one is, as typed.
    expect(onSubmit.mock.calls[0][0]).not.toHaveProperty("number");
    await u.clear(screen.getByLabelText("Număr"));
    await u.type(screen.getByLabelText("Număr"), "0050");
    await u.click(screen.getByRole("button", { name: "Salvează" }));
    expect(onSubmit.mock.calls[1][0].number).toBe("0050");
  });

  it("after a save of an invoice with a document discount, closing asks nothing", async () => {
    serve({ default_due_days: 30 });
    const invoice = { ...openedInvoice, notes: "" } as unknown as Invoice;
    // The service answers amounts as text and the discount recomputed on the new lines.
    const saved = { ...invoice, discount_amount: "27.50", items: [{ ...invoice.items![0], quantity: "2.000", unit_price: "100.00" }, { ...invoice.items![1], quantity: "1.500" }] };
    const onSubmit = vi.fn(async () => saved);
    const onClose = vi.fn();
    const u = userEvent.setup();
    renderPage(<DocumentForm initialInvoice={invoice} clients={clients} series={series} onSubmit={onSubmit} onClose={onClose} />);
    const quantity = screen.getByLabelText("Cantitate rândul 2");
    await u.clear(quantity);
    await u.type(quantity, "1,5");
    await u.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(onSubmit).toHaveBeenCalledTimes(1));
    await u.click(screen.getByRole("button", { name: "Închide formularul" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog", { name: "Modificări nesalvate" })).not.toBeInTheDocument();
  });

  it("a document in euro asks for the rate of its issue date and sends it", async () => {
    serve({ default_due_days: 30 });
    const dates: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/fx/curs`, ({ request }) => {
        const url = new URL(request.url);
        dates.push(`${url.searchParams.get("currency")} ${url.searchParams.get("date")}`);
        return HttpResponse.json({ found: true, rate: "4.9750" });
      }),
    );
    const onSubmit = vi.fn();
    const u = userEvent.setup();
    renderPage(<DocumentForm clients={clients} series={series} onSubmit={onSubmit} onClose={() => {}} />);
    await u.type(screen.getByLabelText("Client"), "alfa");
    await u.click(await screen.findByRole("option", { name: /Alfa Distribution SRL/ }));
    await u.type(screen.getByLabelText("Articol rândul 1"), "Servicii");
    await u.selectOptions(screen.getByLabelText("Valută"), "EUR");
    expect(within(screen.getByRole("group", { name: "Totaluri" })).getAllByText(/€/)).toHaveLength(3);
    fireDate(screen.getByLabelText("Data emiterii"), "2026-12-01");
    await u.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(onSubmit).toHaveBeenCalled());
    expect(dates).toEqual(["EUR 2026-12-01"]);
    expect(onSubmit.mock.calls[0][0]).toMatchObject({ currency: "EUR", exchange_rate: 4.975, issue_date: "2026-12-01" });
  });

  it("an invoice sent to e-Factura opens read-only", async () => {
    serve({});
    const invoice = { id: 6, series_id: 2, document_number: "FCT-0042", client_id: 8, issue_date: "2026-12-10", due_date: null, currency: "RON", discount_amount: "0", efactura_status: "validated", items: [{ name: "A", quantity: 1, unit_price: 10, vat_rate: 21 }] } as unknown as Invoice;
    const onSubmit = vi.fn();
    renderPage(<DocumentForm initialInvoice={invoice} clients={clients} series={series} onSubmit={onSubmit} onClose={() => {}} />);
    expect(screen.getByRole("status")).toHaveTextContent("Factura a fost transmisă către e-Factura ANAF — modificările nu mai sunt permise.");
    expect(screen.getByLabelText("Articol rândul 1")).toBeDisabled();
    expect(screen.getByRole("button", { name: "Salvează" })).toBeDisabled();
  });

  it("closing with changes asks first; Escape closes the question, then discarding closes the form", async () => {
    serve({ default_due_days: 30 });
    const onClose = vi.fn();
    const u = userEvent.setup();
    renderPage(<DocumentForm clients={clients} series={series} onSubmit={() => {}} onClose={onClose} />);
    await waitFor(() => expect(screen.getByLabelText("Scadență")).toHaveValue(localIsoDateAfter(30)));
    await u.click(screen.getByRole("button", { name: "Închide formularul" }));
    expect(onClose).toHaveBeenCalledTimes(1);

    await u.type(screen.getByLabelText("Articol rândul 1"), "Ciment");
    await u.keyboard("{Escape}");
    const question = await screen.findByRole("dialog", { name: "Modificări nesalvate" });
    expect(question).toHaveTextContent("Ai modificări nesalvate în factură. Vrei să le salvezi înainte să închizi?");
    await u.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(onClose).toHaveBeenCalledTimes(1);
    await u.click(screen.getByRole("button", { name: "Închide formularul" }));
    await u.click(await screen.findByRole("button", { name: "Renunță la modificări" }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it("adds a discount to one line through the discount dialog", async () => {
    serve({ default_due_days: 30 });
    const u = userEvent.setup();
    renderPage(<DocumentForm clients={clients} series={series} onSubmit={() => {}} onClose={() => {}} />);
    await u.type(screen.getByLabelText("Articol rândul 1"), "Ciment");
    await u.type(screen.getByLabelText("Preț rândul 1"), "{backspace}200");
    await u.click(screen.getByRole("button", { name: /Discount, taxe/ }));
    await u.click(screen.getByRole("menuitem", { name: "Discount" }));
    const dialog = await screen.findByRole("dialog", { name: "Discount" });
    await u.click(within(dialog).getByRole("radio", { name: "Articol" }));
    await u.selectOptions(within(dialog).getByLabelText("Alege articol"), "Ciment");
    await u.type(within(dialog).getByLabelText("Procent (%)"), "10");
    expect(within(dialog).getByLabelText("Valoare")).toHaveValue("20");
    await u.click(within(dialog).getByRole("button", { name: "Adaug Discount" }));
    expect(screen.getByText("Discount pentru Ciment")).toBeInTheDocument();
    // 200 − 10 % = 180, with 21 % VAT
    expect(within(screen.getByRole("group", { name: "Totaluri" })).getByText("217,80 Lei")).toBeInTheDocument();
  });
});

describe("an opened document read again", () => {
  // What the service holds after another edit (a queued one delivered, another user's save).
  const edited = { ...openedInvoice, due_date: "2026-12-20", items: [{ ...openedInvoice.items![0], name: "A2", quantity: 3 }, openedInvoice.items![1]] } as unknown as Invoice;

  function open(onClose: () => void) {
    const form = (invoice: Invoice) => <DocumentForm initialInvoice={invoice} clients={clients} series={series} onSubmit={() => {}} onClose={onClose} />;
    const view = renderPage(form(openedInvoice));
    return (invoice: Invoice) => view.rerender(form(invoice));
  }

  it("refills a form the user has not touched, and closing it asks nothing", async () => {
    serve({ default_due_days: 30 });
    const onClose = vi.fn();
    const u = userEvent.setup();
    const readAgain = open(onClose);
    // Its baseline is taken once the settings answered.
    await waitFor(() => expect(screen.getByRole("button", { name: "Salvează" })).toBeEnabled());
    readAgain(edited);
    expect(screen.getByLabelText("Scadență")).toHaveValue("2026-12-20");
    expect(screen.getByLabelText("Articol rândul 1")).toHaveValue("A2");
    expect(screen.getByLabelText("Cantitate rândul 1")).toHaveValue("3");
    await u.click(screen.getByRole("button", { name: "Închide formularul" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog", { name: "Modificări nesalvate" })).not.toBeInTheDocument();
  });

  it("keeps what the user typed, and still asks before closing", async () => {
    serve({ default_due_days: 30 });
    const onClose = vi.fn();
    const u = userEvent.setup();
    const readAgain = open(onClose);
    await waitFor(() => expect(screen.getByRole("button", { name: "Salvează" })).toBeEnabled());
    await u.type(screen.getByLabelText("Articol rândul 1"), " alb");
    readAgain(edited);
    expect(screen.getByLabelText("Articol rândul 1")).toHaveValue("A alb");
    // The due date was not touched: it follows the new read.
    expect(screen.getByLabelText("Scadență")).toHaveValue("2026-12-20");
    await u.click(screen.getByRole("button", { name: "Închide formularul" }));
    expect(await screen.findByRole("dialog", { name: "Modificări nesalvate" })).toBeInTheDocument();
    expect(onClose).not.toHaveBeenCalled();
  });
});
