import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { portalApiBase } from "@/lib/api/portal";
import { startTestService } from "@/lib/api/testing";
import { PortalInvoiceView, type PortalInvoice } from "./PortalInvoiceView";
import { NOT_FOUND_TEXT } from "@/components/ui/read-gate";
import { PortalInvoicesPage, paymentReturn } from "./PortalInvoicesPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const invoice = (paid: string): PortalInvoice => ({
  id: 1,
  document_type: "invoice",
  document_number: "FCT-0041",
  issue_date: "2026-12-01",
  due_date: "2026-12-16",
  status: paid === "0.00" ? "issued" : "partial_paid",
  client_name: "Alfa",
  currency: "RON",
  subtotal: "1000.00",
  vat_total: "210.00",
  total: "1210.00",
  paid_amount: paid,
  items: [{ name: "Ciment", quantity: 1, unit_price: 1000, vat_rate: 21, total: "1210.00" }],
  company: { name: "Demo Construct SRL", cui: "RO1", is_vat_payer: true },
  bank_accounts: [],
});

const service = startTestService();

beforeEach(() => resetPageMocks());

describe("the portal invoice view", () => {
  it.each([
    ["nothing paid", "0.00", { paid: false, rest: false, pay: true }],
    ["part paid", "500.00", { paid: true, rest: true, pay: true }],
    ["fully paid", "1210.00", { paid: true, rest: false, pay: false }],
  ])("%s", (_name, paid, shown) => {
    renderPage(<PortalInvoiceView invoice={invoice(paid)} />);
    expect(screen.queryByText("Plătit") !== null).toBe(shown.paid);
    expect(screen.queryByText("Rest de plată") !== null).toBe(shown.rest);
    // The header's "Plătește acum" and the card's button.
    expect(screen.queryAllByRole("button", { name: "Plătește acum" })).toHaveLength(shown.pay ? 2 : 0);
    if (!shown.pay) {
      expect(screen.getByRole("button", { name: "Achitată" })).toBeDisabled();
      expect(screen.getByText("Această factură este deja achitată complet.")).toBeInTheDocument();
    }
    expect(screen.getByText("cu litere: O mie două sute zece lei")).toBeInTheDocument();
  });

  it("says when no account is set for transfers", () => {
    renderPage(<PortalInvoiceView invoice={invoice("0.00")} />);
    expect(screen.getByText("Niciun IBAN configurat. Contactează emitentul pentru detalii.")).toBeInTheDocument();
    expect(screen.getByLabelText("Rest de plată")).toHaveValue("1210,00 RON");
  });
});

describe("a card payment that cannot start", () => {
  it.each([
    ["the service's reason", () => HttpResponse.json({ detail: "Plățile online sunt oprite." }, { status: 400 }), "Plățile online sunt oprite."],
    ["the page's own text for a 500 with {}", () => HttpResponse.json({}, { status: 500 }), "Plata cu cardul nu este disponibilă momentan."],
    ["the page's own text for a proxy's page", () => new HttpResponse("<html>Bad gateway</html>", { status: 502 }), "Plata cu cardul nu este disponibilă momentan."],
  ])("shows %s", async (_label, answer, shown) => {
    service.use(http.post(`${portalApiBase()}/portal-client/facturi/1/pay-intent`, answer));
    renderPage(<PortalInvoiceView invoice={invoice("0.00")} />);
    await userEvent.click(screen.getAllByRole("button", { name: "Plătește acum" })[1]);
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith(shown));
  });
});

describe("the card provider's return", () => {
  it.each([
    ["?paid=1&invoice=4", "paid"],
    ["?cancelled=1", "cancelled"],
    ["?paid=1&cancelled=1", "paid"],
    ["", null],
  ])("%s → %s", (search, expected) => {
    expect(paymentReturn(search)).toBe(expected);
  });
});

describe("the portal invoice opened from the list", () => {
  it.each([
    ["not there", () => HttpResponse.json({ detail: "Factura nu a fost găsită." }, { status: 404 }), "Factura nu a fost găsită.", false],
    ["not there, with no word of the service's", () => new HttpResponse(null, { status: 404 }), NOT_FOUND_TEXT, false],
    ["failing", () => HttpResponse.json({}, { status: 500 }), "Nu am putut încărca factura.", true],
  ])("%s says so in the view, with a retry only for a failure", async (_what, answer, text, retry) => {
    const row = { id: 1, document_number: "FCT-0041", issue_date: "2026-12-01", due_date: null, total: "1210.00", paid_amount: "0", remaining: "1210.00", currency: "RON", status: "issued" };
    service.use(
      http.get(`${portalApiBase()}/portal-client/facturi`, () => HttpResponse.json([row])),
      http.get(`${portalApiBase()}/portal-client/facturi/1`, answer),
    );
    renderPage(<PortalInvoicesPage />);
    await userEvent.click(await screen.findByRole("button", { name: "Vezi" }));
    const dialog = await screen.findByRole("dialog");
    await waitFor(() => expect(within(dialog).getByRole("alert").textContent).toBe(text), { timeout: 5_000 });
    expect(within(dialog).queryByRole("button", { name: "Încearcă din nou" }) !== null).toBe(retry);
  });
});
