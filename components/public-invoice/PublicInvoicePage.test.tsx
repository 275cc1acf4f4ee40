import { StrictMode } from "react";
import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { setPortalToken } from "@/lib/api/portal";
import { PublicInvoicePage } from "./PublicInvoicePage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());
vi.mock("@/components/portal/CardPaymentForm", () => ({ CardPaymentForm: ({ submitLabel }: { submitLabel: string }) => <p>form {submitLabel}</p> }));

const service = startTestService();

const invoice = (fields: Record<string, unknown> = {}) => ({
  document_number: "FCT-0042",
  issue_date: "2026-12-10",
  due_date: "2026-12-25",
  status: "partial_paid",
  logo_data_uri: "",
  company_name: "Demo Construct SRL",
  company_cui: "RO16000001",
  company_registration_number: "J40/1/2015",
  company_address: "Str. Fabricii 12",
  company_city: "București",
  company_county: "București",
  client_name: "Beta Servicii SRL",
  client_cui: "16000020",
  client_address: "",
  items: [{ name: "Bloc BCA", description: "60x25x20", quantity: 100, unit: "buc", unit_price: "11.50", vat_rate: 21, total: "1150.00" }],
  subtotal: "1277.00",
  vat_total: "268.17",
  total: "1545.17",
  paid_amount: "500.00",
  amount_due: "1045.17",
  currency: "RON",
  bank_accounts: [{ id: 2, bank_name: "BCR", iban: "RO49RNCB0082044187360001", currency: "RON", is_default: true }],
  ...fields,
});

function serve(answer: () => Response = () => HttpResponse.json(invoice())) {
  const seen = { gets: [] as string[], confirms: [] as unknown[], pdf: [] as (string | null)[] };
  service.use(
    http.get(`${BROWSER_API}/factura-publica/:token/pdf`, ({ request }) => {
      seen.pdf.push(request.headers.get("authorization"));
      return new HttpResponse("%PDF-1.4", { headers: { "Content-Type": "application/pdf" } });
    }),
    http.get(`${BROWSER_API}/factura-publica/:token`, ({ request }) => {
      seen.gets.push(new URL(request.url).pathname);
      return answer();
    }),
    http.post(`${BROWSER_API}/factura-publica/:token/confirm`, async ({ request }) => {
      seen.confirms.push(await request.json());
      return HttpResponse.json({ status: "paid" });
    }),
  );
  return seen;
}

function open(path: string, strict = false) {
  window.history.pushState(null, "", path);
  return renderPage(strict ? <StrictMode><PublicInvoicePage /></StrictMode> : <PublicInvoicePage />);
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
});
afterEach(() => {
  vi.useRealTimers();
  window.history.pushState(null, "", "/");
});

describe("the public invoice page", () => {
  it("shows an unpaid, partly paid document with its lines, totals, card button and transfer details", async () => {
    serve();
    open("/factura/tok-42");
    expect(screen.getByText("Se încarcă...")).toBeInTheDocument();
    expect(await screen.findByRole("heading", { name: "Factura FCT-0042" })).toBeInTheDocument();
    expect(screen.getByText("De plată", { selector: "span" })).toBeInTheDocument();
    expect(screen.getByTestId("public-invoice-line")).toHaveTextContent("Bloc BCA60x25x20100.00 buc11.50 RON21%1150.00 RON");
    expect(screen.getByTestId("public-invoice-totals")).toHaveTextContent("Subtotal:1277.00 RONTVA:268.17 RONTotal:1545.17 RONPlătit:500.00 RONDe plată:1045.17 RON");
    expect(screen.getByRole("button", { name: "Plătește 1045.17 RON" })).toBeInTheDocument();
    expect(screen.getByText("RO49RNCB0082044187360001")).toBeInTheDocument();
    expect(screen.getByText("Preferat")).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Login client" })).toHaveAttribute("href", "/portal/login?next=%2Fportal%2Ffacturi");
  });

  it.each([
    ["a paid document", { status: "paid" }, false],
    ["nothing paid yet", { status: "issued", paid_amount: "0.00", amount_due: "1545.17" }, true],
  ])("%s shows no partial amounts", async (_, fields, payable) => {
    serve(() => HttpResponse.json(invoice(fields)));
    open("/factura/tok-42");
    await screen.findByRole("heading", { name: "Factura FCT-0042" });
    expect(screen.queryByText("Plătit:")).not.toBeInTheDocument();
    expect(screen.queryByText("Plată prin transfer bancar") !== null).toBe(payable);
    if (!payable) expect(screen.getByText("Plătită")).toBeInTheDocument();
  });

  it("an unknown link says so", async () => {
    serve(() => HttpResponse.json({ detail: "nu există" }, { status: 404 }));
    open("/factura/nope");
    expect(await screen.findByText("Link invalid sau factură nu mai e accesibilă.")).toBeInTheDocument();
  });

  it("sends a crafted token as one encoded segment, never as a path to another endpoint", async () => {
    signIn();
    const seen = serve();
    open("/factura/x%2F..%2F..%2Fplati");
    await screen.findByRole("heading", { name: "Factura FCT-0042" });
    expect(seen.gets).toEqual(["/api/factura-publica/x%2F..%2F..%2Fplati"]);
  });

  it("hides Login client when a portal token is stored", async () => {
    setPortalToken("p");
    serve();
    open("/factura/tok-42");
    await screen.findByRole("heading", { name: "Factura FCT-0042" });
    expect(screen.queryByRole("link", { name: "Login client" })).not.toBeInTheDocument();
  });

  it("back from a redirecting payment method confirms once under StrictMode, then reloads the invoice", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const seen = serve();
    open("/factura/tok-42?payment_intent=pi_1&redirect_status=succeeded", true);
    await screen.findByRole("heading", { name: "Factura FCT-0042" });
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Plată confirmată. Mulțumim!"));
    expect(seen.confirms).toEqual([{ payment_intent_id: "pi_1" }]);
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    // The first read, then the one after the confirmation.
    await waitFor(() => expect(seen.gets.length).toBe(2));
  });

  it.each([
    ["with the service's reason", "pi_3", () => HttpResponse.json({ detail: "Plata nu a fost găsită la procesator." }, { status: 400 }), "Plata nu a fost găsită la procesator."],
    ["without a reason", "pi_4", () => HttpResponse.json({}, { status: 409 }), "Plata nu a putut fi finalizată."],
  ])("back from a redirecting payment method, a failed confirmation is told %s", async (_case, intent, failure, text) => {
    serve();
    service.use(http.post(`${BROWSER_API}/factura-publica/:token/confirm`, failure));
    open(`/factura/tok-43?payment_intent=${intent}&redirect_status=succeeded`);
    await screen.findByRole("heading", { name: "Factura FCT-0042" });
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith(text));
    expect(toasts.success).not.toHaveBeenCalled();
  });

  it("a second mount in the same page life (the session read back) does not confirm again", async () => {
    const seen = serve();
    const first = open("/factura/tok-7?payment_intent=pi_7&redirect_status=succeeded");
    await waitFor(() => expect(seen.confirms).toHaveLength(1));
    first.unmount();
    open("/factura/tok-7?payment_intent=pi_7&redirect_status=succeeded");
    await screen.findByRole("heading", { name: "Factura FCT-0042" });
    expect(seen.confirms).toEqual([{ payment_intent_id: "pi_7" }]);
    expect(toasts.success).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["?paid=success", "success", "Plată finalizată cu succes. Mulțumim!"],
    ["?paid=cancelled", "info", "Plată anulată. Poți încerca din nou."],
  ] as const)("%s is told once", async (search, kind, text) => {
    const seen = serve();
    open(`/factura/tok-42${search}`, true);
    await screen.findByRole("heading", { name: "Factura FCT-0042" });
    await waitFor(() => expect(toasts[kind]).toHaveBeenCalledTimes(1));
    expect(toasts[kind]).toHaveBeenCalledWith(text);
    expect(seen.confirms).toEqual([]);
  });

  it.each([
    ["FCT-0042", "Factura_FCT-0042.pdf"],
    ["", "Factura_tok-42.pdf"],
  ])("downloads the PDF without the session as the number's file (%j), once per click while busy", async (number, name) => {
    signIn();
    const seen = serve(() => HttpResponse.json(invoice({ document_number: number })));
    URL.createObjectURL = vi.fn(() => "blob:x");
    URL.revokeObjectURL = vi.fn();
    const names: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    open("/factura/tok-42");
    const button = await screen.findByRole("button", { name: "Descarcă PDF" });
    await userEvent.click(button);
    await waitFor(() => expect(names).toEqual([name]));
    expect(seen.pdf).toEqual([null]);
  });
});
