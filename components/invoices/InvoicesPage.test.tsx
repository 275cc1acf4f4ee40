import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { location, navigationMock, renderPage, resetPageMocks, router, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { InvoicesPage } from "./InvoicesPage";
import { invoiceSonnerMock } from "./test-support";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("./test-support")).invoiceSonnerMock());

// The shared form is exercised by its own tests; here it only hands over what a user filled in.
const formPayload = vi.hoisted(() => ({
  current: {} as Record<string, unknown>,
}));
vi.mock("@/components/documents/DocumentForm", () => ({
  DocumentForm: (props: {
    initialInvoice?: { document_number: string };
    initialRecurrence?: { enabled: boolean; interval: string; dueDays: number };
    onSubmit: (p: unknown) => void;
    onClose: () => void;
    isSubmitting?: boolean;
  }) => (
    <div role="form" aria-label="Formular factură">
      <span>{props.initialInvoice ? `Editare ${props.initialInvoice.document_number}` : "Factură nouă"}</span>
      {props.initialRecurrence ? (
        <span>{`Recurență ${props.initialRecurrence.enabled ? "activă" : "oprită"} ${props.initialRecurrence.interval} ${props.initialRecurrence.dueDays}`}</span>
      ) : null}
      <button type="button" disabled={props.isSubmitting} onClick={() => props.onSubmit(formPayload.current)}>
        Salvează
      </button>
      <button type="button" onClick={props.onClose}>
        Închide formularul
      </button>
    </div>
  ),
}));
vi.mock("@/components/documents/DocumentPreview", () => ({ DocumentPreview: () => <div>Previzualizare</div> }));

const service = startTestService();

const line = { name: "Abonament", description: "", unit: "buc", quantity: 1, unit_price: 100, vat_rate: 21, discount_percent: 0 };

const row = (id: number, over: Record<string, unknown> = {}) => ({
  id,
  document_type: "invoice",
  series_id: 1,
  document_number: `FCT-${String(id).padStart(4, "0")}`,
  client_id: 1,
  client_name: "Alfa SRL",
  client_cui: "RO1",
  issue_date: "2026-12-01",
  due_date: null,
  currency: "RON",
  subtotal: "100.00",
  discount_amount: "10.00",
  vat_total: "18.90",
  total: "108.90",
  status: "issued",
  efactura_status: "not_sent",
  ...over,
});

function serve(options: { rows?: ReturnType<typeof row>[]; templateFails?: boolean; cancelFails?: number[] } = {}) {
  const rows = options.rows ?? [row(1), row(2, { status: "paid", is_recurring_template: true }), row(3, { efactura_status: "validated", efactura_upload_id: "77" })];
  const seen = { lists: [] as string[], creates: [] as unknown[], templates: [] as unknown[], cancels: [] as string[], writes: [] as string[] };
  service.use(
    http.get(`${BROWSER_API}/facturi`, ({ request }) => {
      seen.lists.push(new URL(request.url).search);
      return HttpResponse.json({ items: rows, count: rows.length });
    }),
    http.get(`${BROWSER_API}/facturi/:id`, ({ params }) =>
      HttpResponse.json({ ...row(Number(params.id)), items: [line], source_recurring_id: Number(params.id) === 2 ? 9 : null }),
    ),
    http.get(`${BROWSER_API}/facturi-recurente/:id`, () =>
      HttpResponse.json({ id: 9, is_active: false, interval: "quarterly", end_date: null, due_days: 14, send_email: true, send_sms: false }),
    ),
    http.delete(`${BROWSER_API}/facturi/:id`, ({ params }) => {
      seen.cancels.push(String(params.id));
      if (options.cancelFails?.includes(Number(params.id))) return HttpResponse.json({ detail: "Factura este încasată" }, { status: 409 });
      return new HttpResponse(null, { status: 204 });
    }),
    http.post(`${BROWSER_API}/facturi`, async ({ request }) => {
      seen.creates.push(await request.json());
      return HttpResponse.json({ ...row(50), document_number: "FCT-0050" }, { status: 201 });
    }),
    http.post(`${BROWSER_API}/facturi-recurente`, async ({ request }) => {
      seen.templates.push(await request.json());
      if (options.templateFails) return HttpResponse.json({ detail: "Serviciu indisponibil" }, { status: 503 });
      return HttpResponse.json({ id: 9 }, { status: 201 });
    }),
    http.patch(`${BROWSER_API}/facturi/:id`, async ({ params, request }) => {
      seen.writes.push(`PATCH /facturi/${params.id} ${JSON.stringify(await request.json())}`);
      return HttpResponse.json(row(Number(params.id)));
    }),
    http.put(`${BROWSER_API}/facturi/:id/items`, ({ params }) => {
      seen.writes.push(`PUT /facturi/${params.id}/items`);
      return HttpResponse.json(row(Number(params.id)));
    }),
    http.patch(`${BROWSER_API}/facturi-recurente/:id`, async ({ params, request }) => {
      seen.writes.push(`PATCH /facturi-recurente/${params.id} ${JSON.stringify(await request.json())}`);
      return HttpResponse.json({ id: 9 });
    }),
    http.get(`${BROWSER_API}/clienti`, () => HttpResponse.json({ items: [{ id: 1, name: "Alfa SRL", type: "company" }], count: 1 })),
    http.get(`${BROWSER_API}/serii`, () => HttpResponse.json([{ id: 1, code: "FCT", is_active: true, is_default: true, next_number: 51, number_padding: 4 }])),
    http.get(`${BROWSER_API}/companies/current/settings`, () => HttpResponse.json({ invoicing: {}, branding: {}, portal: {}, notifications: {} })),
  );
  return seen;
}

const recurringPayload = {
  client_id: 1,
  series_id: 1,
  items: [line],
  issue_date: "2026-12-18",
  due_date: "2027-01-17",
  currency: "RON",
  notes: "",
  sales_agent_id: null,
  discount_amount: 0,
  recurrence: { enabled: true, interval: "monthly", end_date: null, due_days: 30, send_email: true, send_sms: false, items: [line] },
};

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
  formPayload.current = recurringPayload;
});

describe("the invoice list", () => {
  it("shows the rows with their marks and counts, and asks the service for invoices only", async () => {
    const seen = serve();
    renderPage(<InvoicesPage />);
    const rows = await screen.findAllByTestId("invoice-row");
    expect(screen.getByText("3 facturi")).toBeInTheDocument();
    expect(seen.lists[0]).toBe("?document_type=invoice&limit=25&offset=0");
    expect(within(rows[0]).getByText("90,00 RON")).toBeInTheDocument();
    expect(within(rows[0]).getByText("Ne-trimis")).toBeInTheDocument();
    expect(within(rows[0]).getByText("—")).toBeInTheDocument();
    expect(within(rows[1]).getByLabelText("Factură recurentă")).toBeInTheDocument();
    expect(within(rows[1]).getByLabelText("Achitat")).toBeInTheDocument();
    expect(within(rows[2]).getByText("Trimis")).toBeInTheDocument();
    expect(within(rows[2]).getByText("#77")).toBeInTheDocument();
  });

  it("the unpaid filter is kept in the address", async () => {
    location.search = "filtru=neplatite";
    const seen = serve();
    renderPage(<InvoicesPage />);
    await screen.findAllByTestId("invoice-row");
    expect(seen.lists[0]).toBe("?document_type=invoice&unpaid=true&limit=25&offset=0");
    await userEvent.click(screen.getByRole("button", { name: "Toate" }));
    expect(router.replace).toHaveBeenCalledWith("/", { scroll: false });
  });

  it("a failed list says why", async () => {
    service.use(http.get(`${BROWSER_API}/facturi`, () => HttpResponse.json({ detail: "Acces interzis" }, { status: 403 })));
    serve();
    service.use(http.get(`${BROWSER_API}/facturi`, () => HttpResponse.json({ detail: "Acces interzis" }, { status: 403 })));
    renderPage(<InvoicesPage />);
    expect(await screen.findByText("Eroare la încărcarea facturilor: Acces interzis")).toBeInTheDocument();
  });
});

describe("issuing from the list page", () => {
  it("issues a recurring invoice with its template and closes the form", async () => {
    const seen = serve();
    renderPage(<InvoicesPage />);
    await screen.findAllByTestId("invoice-row");
    await userEvent.click(screen.getByRole("button", { name: "Adaugă factură" }));
    await userEvent.click(within(screen.getByRole("form")).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Factură FCT-0050 emisă + șablon recurent creat."));
    expect(seen.templates[0]).toMatchObject({ name: "Recurentă — Alfa SRL", start_date: "2027-01-18", source_invoice_id: 50 });
    expect(screen.queryByRole("form")).not.toBeInTheDocument();
  });

  it("when the template cannot be made the user is told the invoice was issued, the list reloads and the form closes, so no second invoice can be issued", async () => {
    const seen = serve({ templateFails: true });
    renderPage(<InvoicesPage />);
    await screen.findAllByTestId("invoice-row");
    const listsBefore = seen.lists.length;
    await userEvent.click(screen.getByRole("button", { name: "Adaugă factură" }));
    await userEvent.click(within(screen.getByRole("form")).getByRole("button", { name: "Salvează" }));
    await waitFor(() =>
      expect(toasts.error).toHaveBeenCalledWith(
        "Factură FCT-0050 emisă, dar șablonul recurent nu a putut fi creat: Serviciu indisponibil. Deschide factura și salvează din nou pentru a-l crea.",
      ),
    );
    expect(screen.queryByRole("form")).not.toBeInTheDocument();
    await waitFor(() => expect(seen.lists.length).toBeGreaterThan(listsBefore));
    expect(seen.creates).toHaveLength(1);
    expect(toasts.success).not.toHaveBeenCalled();
  });

  it("a refused invoice keeps the form open for another try", async () => {
    serve();
    service.use(http.post(`${BROWSER_API}/facturi`, () => HttpResponse.json({ detail: "Numărul 42 este deja folosit" }, { status: 409 })));
    renderPage(<InvoicesPage />);
    await screen.findAllByTestId("invoice-row");
    await userEvent.click(screen.getByRole("button", { name: "Adaugă factură" }));
    await userEvent.click(within(screen.getByRole("form")).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Numărul 42 este deja folosit"));
    expect(screen.getByRole("form")).toBeInTheDocument();
  });

  it("a row opens its invoice in the form and writes it into the address", async () => {
    serve();
    renderPage(<InvoicesPage />);
    const rows = await screen.findAllByTestId("invoice-row");
    await userEvent.click(within(rows[0]).getByText("Alfa SRL", { selector: "td" }));
    expect(await screen.findByText("Editare FCT-0001")).toBeInTheDocument();
    expect(router.replace).toHaveBeenLastCalledWith("/?edit=1", { scroll: false });
  });
});

describe("an invoice that cannot be read when opened", () => {
  it("says so with a retry that opens it once the service answers", async () => {
    serve();
    let failing = true;
    service.use(
      http.get(`${BROWSER_API}/facturi/:id`, ({ params }) =>
        failing ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ ...row(Number(params.id)), items: [line], source_recurring_id: null }),
      ),
    );
    renderPage(<InvoicesPage />);
    const rows = await screen.findAllByTestId("invoice-row");
    await userEvent.click(within(rows[0]).getByText("Alfa SRL", { selector: "td" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Eroare la încărcare.");
    failing = false;
    await userEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    expect(await screen.findByText("Editare FCT-0001")).toBeInTheDocument();
  });

  it("one that is not there says it was not found, with no retry", async () => {
    serve();
    service.use(http.get(`${BROWSER_API}/facturi/:id`, () => HttpResponse.json({}, { status: 404 })));
    renderPage(<InvoicesPage />);
    const rows = await screen.findAllByTestId("invoice-row");
    await userEvent.click(within(rows[0]).getByText("Alfa SRL", { selector: "td" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Factura nu a fost găsită.");
    expect(screen.queryByRole("button", { name: "Încearcă din nou" })).not.toBeInTheDocument();
  });
});

describe("addresses pointing at an invoice", () => {
  it("edit= opens that invoice with its template's recurrence when it is on the current page", async () => {
    location.search = "edit=2";
    serve();
    renderPage(<InvoicesPage />);
    expect(await screen.findByText("Editare FCT-0002")).toBeInTheDocument();
    expect(screen.getByText("Recurență oprită quarterly 14")).toBeInTheDocument();
  });

  it("edit= of an invoice not on the page opens nothing", async () => {
    location.search = "edit=77";
    serve();
    renderPage(<InvoicesPage />);
    await screen.findAllByTestId("invoice-row");
    await new Promise((r) => setTimeout(r, 30));
    expect(screen.queryByRole("form")).not.toBeInTheDocument();
  });

  it("highlight= of an invoice elsewhere offers to open it", async () => {
    location.search = "highlight=77";
    serve();
    renderPage(<InvoicesPage />);
    expect(await screen.findByText("Factura FCT-0077 (din notificare) nu e pe pagina curentă.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Deschide factura" }));
    expect(await screen.findByText("Editare FCT-0077")).toBeInTheDocument();
  });
});

describe("saving an opened invoice", () => {
  it("switching the repeat off pauses the invoice's template after saving the header and lines", async () => {
    location.search = "edit=2";
    const seen = serve();
    formPayload.current = { ...recurringPayload, number: "FCT-0002", recurrence: { ...recurringPayload.recurrence, enabled: false } };
    renderPage(<InvoicesPage />);
    await screen.findByText("Recurență oprită quarterly 14");
    await userEvent.click(within(screen.getByRole("form")).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Factura FCT-0002 a fost actualizată."));
    expect(seen.writes).toEqual([
      'PATCH /facturi/2 {"issue_date":"2026-12-18","due_date":"2027-01-17","notes":"","number":2}',
      "PUT /facturi/2/items",
      'PATCH /facturi-recurente/9 {"is_active":false}',
    ]);
    expect(screen.getByRole("form")).toBeInTheDocument();
  });
});

describe("bulk actions", () => {
  it("cancels the selected invoices and reports the skipped one", async () => {
    const seen = serve({ cancelFails: [2] });
    renderPage(<InvoicesPage />);
    await screen.findAllByTestId("invoice-row");
    await userEvent.click(screen.getByLabelText("Selectează toate"));
    expect(screen.getByText("3 selectate")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Anulează selectate" }));
    const question = useDialogQueue.getState().queue[0];
    expect(question.message).toBe("Anulezi 3 facturi selectate? Numărul rămâne în evidență (anulat).");
    act(() => useDialogQueue.getState().answer(question.id, true));
    await waitFor(() => expect(toasts.info).toHaveBeenCalledWith("2 facturi anulate, 1 sărite (Factura este încasată)."));
    expect(seen.cancels.sort()).toEqual(["1", "2", "3"]);
    expect(screen.queryByText(/selectate$/)).not.toBeInTheDocument();
  });
});
