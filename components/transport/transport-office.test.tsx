import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { CargoSecurityPage } from "./CargoSecurityPage";
import { SettlementsPage } from "./SettlementsPage";
import { TransportApprovalsPage } from "./TransportApprovalsPage";
import { TransportNotificationsPage } from "./TransportNotificationsPage";
import { TransportReturnsPage } from "./TransportReturnsPage";
import { ComplianceRegister } from "./taxes/ComplianceRegister";
import { TollsBox } from "./taxes/TollsBox";
import { VignettesBox } from "./taxes/VignettesBox";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/invoices/test-support")).invoiceSonnerMock());
// The card form stands in for the provider: its button confirms with a fixed payment intent, as a paid card would.
vi.mock("@/components/portal/CardPaymentForm", () => ({
  CardPaymentForm: ({ submitLabel, onConfirm, onSuccess }: { submitLabel: string; onConfirm: (id: string) => Promise<unknown>; onSuccess: () => void }) => (
    <button
      type="button"
      onClick={async () => {
        await onConfirm("pi_test_42");
        onSuccess();
      }}
    >
      {submitLabel}
    </button>
  ),
}));

const service = startTestService();
/** A fleet read that answered with no vehicles. */
const noFleet = { data: { items: [], count: 0 }, isError: false, error: null, fetchStatus: "idle" as const, refetch: async () => undefined };

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
  signIn();
});

const settlement = (id: number, fields: Record<string, unknown> = {}) => ({
  id,
  driver_id: 1,
  driver_name: `Șofer ${id}`,
  settlement_date: "2026-12-01",
  regime: "per_diem",
  per_diem_days: 2,
  per_diem_rate: "50.00",
  per_diem_amount: "100.00",
  advance_total: "100.00",
  balance: "0.00",
  currency: "RON",
  is_international: false,
  destination_country: "",
  journal_entry_id: null,
  posting_declared: false,
  posting_reference: "",
  ...fields,
});

describe("settlements page", () => {
  it("fetches the mobility view only while its panel is open", async () => {
    const mobility = vi.fn(() => HttpResponse.json({ tax_split: { gross: "100.00", daily_ceiling: "0", non_taxable: "0.00", taxable: "100.00" }, posting_declaration: { note: "Notă IMI" } }));
    service.use(
      http.get(`${BROWSER_API}/transport/deconturi/settlements`, () => HttpResponse.json({ items: [settlement(1), settlement(2, { balance: "-0.01", journal_entry_id: 7 })] })),
      http.get(`${BROWSER_API}/transport/deconturi/settlements/1/mobilitate`, mobility),
    );
    renderPage(<SettlementsPage />);
    const cards = await screen.findAllByTestId("settlement-card");
    expect(within(cards[0]).getByText("Sold: 0.00").className).toContain("green");
    expect(within(cards[1]).getByText("Sold: -0.01").className).toContain("red");
    expect(within(cards[1]).queryByRole("button", { name: "Contabilizează" })).toBeNull();
    expect(mobility).not.toHaveBeenCalled();
    fireEvent.click(within(cards[0]).getByRole("button", { name: "Mobilitate" }));
    expect(await screen.findByText("Setează plafonul zilnic în Setări → Transport pentru split corect.")).toBeTruthy();
    expect(mobility).toHaveBeenCalledTimes(1);
    // A domestic settlement is never marked declared.
    expect(screen.queryByRole("button", { name: "Marchează declarată" })).toBeNull();
    fireEvent.click(within(cards[0]).getByRole("button", { name: "Ascunde" }));
    expect(screen.queryByTestId("mobility-panel")).toBeNull();
  });
});

const countries = [{ country_code: "BG", country: "Bulgaria", flag: "🇧🇬", currency: "RON", api_enabled: true }];
const catalog = {
  is_active: true,
  api_enabled: true,
  country_code: "BG",
  country: "Bulgaria",
  flag: "🇧🇬",
  currency: "RON",
  vehicle_categories: [{ code: "car", label: "Autoturism" }],
  durations: [{ code: "d7", label: "7 zile", days: 7, base_price: "32.00", service_fee: "0.10", stripe_fee: "0.20", total_price: "32.30" }],
};

function vignetteService(order: (body: unknown) => Record<string, unknown>, confirm?: (body: unknown) => Record<string, unknown>) {
  const bodies: unknown[] = [];
  const confirms: unknown[] = [];
  service.use(
    http.get(`${BROWSER_API}/vignette/tenant/countries`, () => HttpResponse.json(countries)),
    http.get(`${BROWSER_API}/vignette/tenant/catalog`, () => HttpResponse.json(catalog)),
    http.get(`${BROWSER_API}/vignette/tenant/orders`, () => HttpResponse.json([])),
    http.post(`${BROWSER_API}/vignette/tenant/order`, async ({ request }) => {
      const body = await request.json();
      bodies.push(body);
      return HttpResponse.json(order(body));
    }),
    http.post(`${BROWSER_API}/vignette/tenant/order/:token/confirm`, async ({ request, params }) => {
      const body = await request.json();
      confirms.push({ token: params.token, body });
      return HttpResponse.json(confirm?.(body) ?? { token: params.token, order_id: 5, status: "emitted" });
    }),
  );
  return { bodies, confirms };
}

async function chooseDurationAndPlate() {
  fireEvent.change(await screen.findByLabelText("1. Durată"), { target: { value: "d7" } });
  fireEvent.change(screen.getByLabelText("Nr. înmatriculare"), { target: { value: "  B 100 XYZ " } });
}

describe("fleet vignettes", () => {
  it("fails the load when the service's answer does not match the record", async () => {
    service.use(
      http.get(`${BROWSER_API}/vignette/tenant/countries`, () => HttpResponse.json([{ country_code: "BG", country: "Bulgaria" }])),
      http.get(`${BROWSER_API}/vignette/tenant/orders`, () => HttpResponse.json([])),
    );
    renderPage(<VignettesBox vehicles={noFleet} />);
    expect((await screen.findByRole("alert")).textContent).toBe("Eroare.");
  });

  it.each([
    ["emitted", "Vinietă emisă."],
    ["paid", "Plată reușită — vinieta se emite."],
  ])("a purchase answered %s without payment toasts its text; a double click buys once", async (status, text) => {
    const { bodies } = vignetteService(() => ({ token: "t1", order_id: 1, status }));
    renderPage(<VignettesBox vehicles={noFleet} />);
    await chooseDurationAndPlate();
    expect(screen.getByRole("option", { name: "7 zile — 32,30 RON" })).toBeTruthy();
    expect(screen.getByText("0,30 RON")).toBeTruthy();
    const pay = screen.getByRole("button", { name: "Plătește din contul LOM" });
    fireEvent.click(pay);
    fireEvent.click(pay);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith(text));
    expect(bodies).toEqual([{ country_code: "BG", duration_code: "d7", plate_number: "B 100 XYZ", vehicle_category: "car" }]);
  });

  it("opens the card form when payment is needed and toasts only after the payment", async () => {
    const { confirms } = vignetteService(() => ({ token: "tok-9", order_id: 9, status: "pending", needs_payment: true, client_secret: "pi_9_secret_x", publishable_key: "pk_test_x" }));
    renderPage(<VignettesBox vehicles={noFleet} />);
    await chooseDurationAndPlate();
    fireEvent.click(screen.getByRole("button", { name: "Plătește din contul LOM" }));
    const payAndIssue = await screen.findByRole("button", { name: "Plătește și emite" });
    expect(screen.getByText("Plătește cu cardul pentru a emite vinieta:")).toBeTruthy();
    expect(toasts.success).not.toHaveBeenCalled();
    fireEvent.click(payAndIssue);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Plată reușită — vinieta se emite."));
    expect(confirms).toEqual([{ token: "tok-9", body: { payment_intent_id: "pi_test_42" } }]);
    expect(screen.queryByRole("button", { name: "Plătește și emite" })).toBeNull();
  });
});

describe("goods security page", () => {
  const devices = [{ id: 1, device_type: "video", device_type_label: "Cameră supraveghere", vehicle_id: null, vehicle_plate: "", label: "Spate", serial: "", imei: "", provider: "", installed_at: null, is_active: true, notes: "" }];

  it("shows the full layout while the status loads, then the presentation when the feature is off", async () => {
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => (release = resolve));
    service.use(
      http.get(`${BROWSER_API}/transport/modul/status`, async () => {
        await gate;
        return HttpResponse.json({ enabled: true, features: { cargo_security: false } });
      }),
    );
    renderPage(<CargoSecurityPage />);
    expect(await screen.findByText("0 camere · 0 senzori ușă active")).toBeTruthy();
    release();
    expect(await screen.findByRole("button", { name: "Activează Securitate marfă" })).toBeTruthy();
  });

  it("asks the status once after a failure and keeps the full layout without data", async () => {
    const status = vi.fn(() => HttpResponse.json({ detail: "Eroare" }, { status: 500 }));
    service.use(http.get(`${BROWSER_API}/transport/modul/status`, status));
    const client = new QueryClient();
    render(
      <QueryClientProvider client={client}>
        <CargoSecurityPage />
      </QueryClientProvider>,
    );
    await waitFor(() => expect(client.getQueryState(["transport-module-status", 1])?.status).toBe("error"));
    expect(status).toHaveBeenCalledTimes(1);
    expect(screen.getByText("0 camere · 0 senzori ușă active")).toBeTruthy();
  });

  it("loads devices and events once the feature is on", async () => {
    service.use(
      http.get(`${BROWSER_API}/transport/modul/status`, () => HttpResponse.json({ enabled: true, features: { cargo_security: true } })),
      http.get(`${BROWSER_API}/transport/securitate/dispozitive`, () => HttpResponse.json(devices)),
      http.get(`${BROWSER_API}/transport/securitate/evenimente`, ({ request }) => {
        expect(new URL(request.url).searchParams.get("limit")).toBe("100");
        return HttpResponse.json([{ id: 1, device_id: 1, device_label: "Spate", event_type: "motion", event_type_label: "Mișcare detectată", occurred_at: "nu știu", lat: 0, lon: 0, notes: "parcare" }]);
      }),
    );
    renderPage(<CargoSecurityPage />);
    expect(await screen.findByText("1 camere · 0 senzori ușă active")).toBeTruthy();
    const row = await screen.findByTestId("security-event-row");
    expect(row.textContent).toContain("nu știu");
    expect(row.textContent).toContain("0, 0");
  });
});

describe("returns and approvals", () => {
  it("sends nothing when a return is set to the status it has", async () => {
    const patches = vi.fn(() => HttpResponse.json({}));
    service.use(
      http.get(`${BROWSER_API}/transport/retururi`, () => HttpResponse.json({ items: [{ id: 1, code: "RET-1", trip_id: null, trip_code: null, reason: "", status: "approved" }], count: 1 })),
      http.patch(`${BROWSER_API}/transport/retururi/1/status`, patches),
    );
    renderPage(<TransportReturnsPage />);
    const select = await screen.findByLabelText("Schimbă stare RET-1");
    fireEvent.change(select, { target: { value: "approved" } });
    expect(patches).not.toHaveBeenCalled();
    fireEvent.change(select, { target: { value: "in_transit" } });
    await waitFor(() => expect(patches).toHaveBeenCalledTimes(1));
  });

  it("keeps each pending card's reason to itself and sends it with the decision", async () => {
    const decided: unknown[] = [];
    const request = (id: number) => ({ id, action: "cost_overrun", status: "pending", amount: "10.00", currency: "", reason: `r${id}`, entity_type: "", created_at: "2026-12-01T10:00:00Z", decision_reason: "" });
    service.use(
      http.get(`${BROWSER_API}/transport/aprobari`, () => HttpResponse.json([request(1), request(2)])),
      http.post(`${BROWSER_API}/transport/aprobari/:id/aproba`, async ({ params, request: r }) => {
        decided.push({ id: params.id, body: await r.json() });
        return HttpResponse.json({});
      }),
    );
    renderPage(<TransportApprovalsPage />);
    const cards = await screen.findAllByTestId("approval-card");
    expect(within(cards[0]).getByText("10.00")).toBeTruthy();
    fireEvent.change(within(cards[0]).getByLabelText("Motiv (opțional)"), { target: { value: "ok de la șef" } });
    expect((within(cards[1]).getByLabelText("Motiv (opțional)") as HTMLInputElement).value).toBe("");
    fireEvent.click(within(cards[1]).getByRole("button", { name: "Aprobă" }));
    await waitFor(() => expect(decided).toEqual([{ id: "2", body: { decision_reason: "" } }]));
  });
});

describe("transport alerts settings", () => {
  it("saves the recipients split and shows the service's values when reopened", async () => {
    const posted: unknown[] = [];
    let saved = { email_enabled: true, sms_enabled: false, email_recipients: ["a@x.ro"], phone_recipients: [], compliance_days: 30 };
    service.use(
      http.get(`${BROWSER_API}/transport/notificari`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/transport/notificari/setari`, () => HttpResponse.json(saved)),
      http.post(`${BROWSER_API}/transport/notificari/setari`, async ({ request }) => {
        const body = (await request.json()) as typeof saved;
        posted.push(body);
        saved = { ...body, email_recipients: body.email_recipients.map((e) => e.toLowerCase()) };
        return HttpResponse.json(saved);
      }),
    );
    renderPage(<TransportNotificationsPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Setări" }));
    const emails = await screen.findByLabelText("Destinatari email (separați prin virgulă)");
    expect((emails as HTMLInputElement).value).toBe("a@x.ro");
    fireEvent.change(emails, { target: { value: " A@x.ro ,, b@y.ro , " } });
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Setări salvate."));
    expect(posted).toEqual([{ email_enabled: true, sms_enabled: false, email_recipients: ["A@x.ro", "b@y.ro"], phone_recipients: [], compliance_days: 30 }]);
    await waitFor(() => expect((screen.getByLabelText("Destinatari email (separați prin virgulă)") as HTMLInputElement).value).toBe("a@x.ro, b@y.ro"));
    fireEvent.click(screen.getByRole("button", { name: "Setări" }));
    fireEvent.click(screen.getByRole("button", { name: "Setări" }));
    expect(((await screen.findByLabelText("Destinatari email (separați prin virgulă)")) as HTMLInputElement).value).toBe("a@x.ro, b@y.ro");
  });
});

describe("compliance register and tolls", () => {
  it("asks by horizon, none for Toate, with an empty text of its own", async () => {
    const asked: Array<string | null> = [];
    service.use(
      http.get(`${BROWSER_API}/transport/conformitate`, ({ request }) => {
        const days = new URL(request.url).searchParams.get("expiring_days");
        asked.push(days);
        return HttpResponse.json(
          days === "30"
            ? [{ id: 1, compliance_type: "rca", vehicle_id: 3, driver_id: null, valid_until: "2026-12-16", document_ref: "R-1", cost: "10.00", days_left: -2 }]
            : [],
        );
      }),
    );
    renderPage(<ComplianceRegister />);
    const row = await screen.findByTestId("compliance-row");
    expect(row.textContent).toContain("RCA");
    expect(row.textContent).toContain("Vehicul");
    expect(within(row).getByText("Expirat (2 zile)").className).toContain("red");
    fireEvent.click(screen.getByRole("button", { name: "Expiră în 90 zile" }));
    expect(await screen.findByText(/Bravo — nimic nu expiră curând\./)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Toate" }));
    expect(await screen.findByText(/Adaugă documente \/ taxe\./)).toBeTruthy();
    expect(asked).toEqual(["30", "90", null]);
  });

  it("leaves Bulgaria and Romania out of the toll countries and orders", async () => {
    const duration = { code: "x", label: "Zi", total_price: "1.00" };
    service.use(
      http.get(`${BROWSER_API}/transport/taxe/catalog`, () =>
        HttpResponse.json({
          countries: ["BG", "RO", "HU"].map((code) => ({ country_code: code, country: `Țara ${code}`, name: "Produs", flag: "", currency: "EUR", durations: [duration] })),
          is_demo: true,
          markup_pct: "5",
        }),
      ),
      http.get(`${BROWSER_API}/transport/taxe/comenzi`, () =>
        HttpResponse.json(
          ["RO", "AT"].map((code, i) => ({ id: i, created_at: "2026-12-01T00:00:00Z", country_code: code, product_type: "toll", duration_label: "Zi", plate_number: "B 1", provider_ref: `P-${code}`, is_demo: true, valid_until: null, total_price: "1.00", currency: "EUR" })),
        ),
      ),
    );
    renderPage(<TollsBox vehicles={noFleet} />);
    expect(await screen.findByText(/Comision platformă inclus în preț: 5%\./)).toBeTruthy();
    expect(screen.getByRole("button", { name: /Țara HU/ })).toBeTruthy();
    expect(screen.queryByRole("button", { name: /Țara (BG|RO)/ })).toBeNull();
    const rows = await screen.findAllByTestId("toll-order-row");
    expect(rows).toHaveLength(1);
    expect(rows[0].textContent).toContain("P-ATDEMO");
    expect(rows[0].textContent).toContain("Taxă drum · Zi");
  });

  it("writes the duration options' prices in ro-RO, as the summary beside them", async () => {
    service.use(
      http.get(`${BROWSER_API}/transport/taxe/catalog`, () =>
        HttpResponse.json({
          countries: [{ country_code: "HU", country: "Ungaria", name: "Produs", flag: "", currency: "EUR", durations: [{ code: "d10", label: "10 zile", total_price: "18.90" }] }],
          is_demo: true,
          markup_pct: "5",
        }),
      ),
      http.get(`${BROWSER_API}/transport/taxe/comenzi`, () => HttpResponse.json([])),
    );
    renderPage(<TollsBox vehicles={noFleet} />);
    fireEvent.click(await screen.findByRole("button", { name: /Ungaria/ }));
    expect(await screen.findByRole("option", { name: "10 zile — 18,90 EUR" })).toBeTruthy();
  });
});
