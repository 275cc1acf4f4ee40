import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, router, sonnerMock, toasts } from "@/components/auth/test-support";
import { DialogHost } from "@/components/ui/dialog-host";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { InvoicingSettingsPage } from "./InvoicingSettingsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

type Row = { id: number; document_type: string; code: string; number_prefix: string; next_number: number; number_padding: number; is_default: boolean; is_active: boolean };

function serve(rows: Row[], invoicing: Record<string, unknown> = {}) {
  const seen = { patches: [] as unknown[], created: [] as unknown[] };
  service.use(
    http.get(`${BROWSER_API}/serii`, () => HttpResponse.json(rows)),
    http.post(`${BROWSER_API}/serii`, async ({ request }) => {
      const body = (await request.json()) as Row;
      seen.created.push(body);
      rows.push({ ...body, id: 50 + rows.length, is_active: true });
      return HttpResponse.json(body, { status: 201 });
    }),
    http.get(`${BROWSER_API}/companies/current/settings`, () => HttpResponse.json({ invoicing, branding: {}, portal: {}, notifications: {} })),
    http.get(`${BROWSER_API}/notificari/memento`, () => HttpResponse.json({ sms_feature_enabled: false })),
    http.patch(`${BROWSER_API}/companies/current/settings`, async ({ request }) => {
      seen.patches.push(await request.json());
      return HttpResponse.json({});
    }),
  );
  return seen;
}

const row = (fields: Partial<Row>): Row => ({ id: 1, document_type: "contract", code: "CTR-2026", number_prefix: "", next_number: 1, number_padding: 4, is_default: true, is_active: true, ...fields });

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the invoicing settings page", () => {
  it("shows each kind's next number, or its fallback when its only series is inactive", async () => {
    serve([
      row({ id: 1, document_type: "contract", code: "CTR-2026", number_prefix: "", next_number: 1, number_padding: 4 }),
      row({ id: 2, document_type: "invoice", code: "FCT", number_prefix: "F", next_number: 123, number_padding: 2 }),
      row({ id: 3, document_type: "receipt", code: "CHT", is_active: false }),
    ]);
    renderPage(<InvoicingSettingsPage />);
    expect(await screen.findByText("Următorul: CTR-2026-0001")).toBeInTheDocument();
    expect(screen.getByText("Următorul: F-FCT-123")).toBeInTheDocument();
    expect(screen.getByText("Serie și număr — Chitanță").nextSibling).toHaveTextContent("Implicit: — (neconfigurat)");
    expect(screen.getByText("Serie și număr — Ofertă").nextSibling).toHaveTextContent("Implicit: OF-2026-0001 (neconfigurat)");
    expect(screen.getAllByRole("button", { name: "Setează serie" })).toHaveLength(4);
    expect(screen.getByRole("button", { name: "Serie: FCT" })).toBeInTheDocument();
  });

  it("a first series of an empty kind becomes its default, a second one does not; a blank code is refused", async () => {
    const seen = serve([row({ id: 3, document_type: "receipt", code: "CHT", is_active: false, is_default: false })]);
    const u = userEvent.setup();
    renderPage(
      <>
        <InvoicingSettingsPage />
        <DialogHost />
      </>,
    );
    await u.click(screen.getByRole("button", { name: "Editează toate seriile" }));
    const dialog = await screen.findByRole("dialog", { name: "Serii de numerotare documente" });
    const proforma = await within(dialog).findByRole("region", { name: "Proformă" });
    await u.click(within(proforma).getByRole("button", { name: "Adaugă serie" }));
    expect(toasts.error).toHaveBeenCalledWith("Completează codul seriei.");
    await u.type(within(proforma).getByLabelText("Cod serie nouă"), " PRF ");
    await u.clear(within(proforma).getByLabelText("Padding serie nouă"));
    await u.click(within(proforma).getByRole("button", { name: "Adaugă serie" }));
    await waitFor(() => expect(seen.created).toHaveLength(1));
    expect(seen.created[0]).toEqual({ document_type: "proforma", code: "PRF", number_prefix: "", next_number: 1, number_padding: 4, is_default: true });
    expect(within(proforma).getByLabelText("Cod serie nouă")).toHaveValue("");
    // The receipt kind has a series already (switched off): a new one is not made the default.
    const receipt = within(dialog).getByRole("region", { name: "Chitanță" });
    await u.type(within(receipt).getByLabelText("Cod serie nouă"), "CH2");
    await u.click(within(receipt).getByRole("button", { name: "Adaugă serie" }));
    await waitFor(() => expect(seen.created).toHaveLength(2));
    expect(seen.created[1]).toMatchObject({ code: "CH2", is_default: false });
  });

  it("saves the invoicing section with the first enabled method when the stored one is not enabled", async () => {
    const seen = serve([], { default_due_days: 30, default_payment_method: "bank_transfer", enabled_payment_methods: ["cash", "card"], vat_rates: [0, 21] });
    const u = userEvent.setup();
    renderPage(<InvoicingSettingsPage />);
    await u.click(screen.getAllByRole("button", { name: "Configurează" })[0]);
    const dialog = await screen.findByRole("dialog", { name: "Setări facturare" });
    await waitFor(() => expect(within(dialog).getByLabelText("Metodă de plată implicită")).toHaveValue("cash"));
    const rates = within(dialog).getByLabelText("Cote TVA disponibile");
    await u.clear(rates);
    await u.type(rates, "0, 5, x, 9");
    await u.click(within(dialog).getByRole("checkbox", { name: "Card (POS / online)" }));
    expect(within(dialog).getByRole("alert")).toHaveTextContent("Atenție: o singură metodă activă — clienții nu vor avea alternative.");
    // Unticking the last one changes nothing.
    await u.click(within(dialog).getByRole("checkbox", { name: "Numerar" }));
    expect(within(dialog).getByRole("checkbox", { name: "Numerar" })).toBeChecked();
    await u.click(within(dialog).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(seen.patches).toHaveLength(1));
    expect(seen.patches[0]).toEqual({
      invoicing: { default_due_days: 30, default_payment_method: "cash", enabled_payment_methods: ["cash"], vat_rates: [0, 5, 9] },
    });
    expect(toasts.success).toHaveBeenCalledWith("Setările de facturare au fost salvate.");
  });

  it("opens the branding dialog from ?personalizare=1 and cleans the address", async () => {
    serve([]);
    service.use(http.get(`${BROWSER_API}/facturi/templates/list`, () => HttpResponse.json([{ id: "coral_pro", name: "Coral Pro" }])));
    service.use(http.get(`${BROWSER_API}/facturi/templates/demo`, () => new HttpResponse("<p>demo</p>", { headers: { "Content-Type": "text/html" } })));
    resetPageMocks("personalizare=1");
    renderPage(<InvoicingSettingsPage />);
    expect(await screen.findByRole("dialog", { name: "Personalizare factură" })).toBeInTheDocument();
    expect(router.replace).toHaveBeenCalledWith("/setari/facturare");
  });
});

describe("a settings dialog whose read failed", () => {
  /** The settings read failing until `heal` runs; every write is recorded. */
  function serveBroken(invoicing: Record<string, unknown>) {
    const seen = serve([], invoicing);
    let broken = true;
    service.use(
      http.get(`${BROWSER_API}/companies/current/settings`, () =>
        broken ? HttpResponse.json({ detail: "Setările nu pot fi citite acum." }, { status: 503 }) : HttpResponse.json({ invoicing, branding: { brand_color: "#123456" }, portal: {}, notifications: {} }),
      ),
      http.get(`${BROWSER_API}/facturi/templates/list`, () => HttpResponse.json([])),
    );
    return { seen, heal: () => void (broken = false) };
  }

  it.each([
    ["Setări facturare", 0],
    ["Personalizare factură", 1],
  ])("%s shows the service's message and no save, then saves what the retry read", async (title, button) => {
    const { seen, heal } = serveBroken({ default_due_days: 45 });
    const u = userEvent.setup();
    renderPage(<InvoicingSettingsPage />);
    await u.click(screen.getAllByRole("button", { name: "Configurează" })[button]);
    const dialog = await screen.findByRole("dialog", { name: title });
    expect(await within(dialog).findByRole("alert")).toHaveTextContent("Setările nu pot fi citite acum.");
    expect(within(dialog).queryByRole("button", { name: "Salvează" })).toBeNull();

    heal();
    await u.click(within(dialog).getByRole("button", { name: "Încearcă din nou" }));
    await u.click(await within(dialog).findByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(seen.patches).toHaveLength(1));
    // The stored values, not the form's defaults.
    expect(JSON.stringify(seen.patches[0])).toMatch(title === "Setări facturare" ? /"default_due_days":45/ : /"brand_color":"#123456"/);
  });

  it("the series overview says its read failed instead of every kind being unset", async () => {
    serve([]);
    service.use(http.get(`${BROWSER_API}/serii`, () => HttpResponse.json({}, { status: 500 })));
    renderPage(<InvoicingSettingsPage />);
    expect(await screen.findByText("Eroare la încărcare.")).toBeInTheDocument();
    expect(screen.queryByText(/neconfigurat/)).toBeNull();
  });
});
