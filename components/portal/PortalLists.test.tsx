import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import type { ReactElement } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { portalApiBase } from "@/lib/api/portal";
import { startTestService } from "@/lib/api/testing";
import { PortalInvoicesPage } from "./PortalInvoicesPage";
import { PortalContractsPage, PortalOffersPage, PortalPaymentsPage, PortalProfilePage } from "./PortalPages";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(() => {
  resetPageMocks();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

// One row of each list as the service sends it; its ids stay, its every text turns another kind.
const lists: [page: string, path: string, ui: () => ReactElement, row: Record<string, unknown>][] = [
  [
    "the invoices",
    "/portal-client/facturi",
    () => <PortalInvoicesPage />,
    { id: 1, document_number: "FCT-0041", issue_date: "2026-12-01", due_date: "2026-12-16", total: "1210.00", paid_amount: "0.00", remaining: "1210.00", currency: "RON", status: "issued" },
  ],
  [
    "the contracts",
    "/portal-client/contracte",
    () => <PortalContractsPage />,
    { id: 1, number: "CTR-7", kind: "addendum", parent_number: "CTR-6", name: "Mentenanță", issue_date: "2026-12-01", valid_until: "2027-12-01", total_value: "900.00", currency: "RON", status: "fully_signed", client_portal_token: "tok" },
  ],
  [
    "the offers",
    "/portal-client/oferte",
    () => <PortalOffersPage />,
    { id: 1, number: "OF-3", issue_date: "2026-12-01", valid_until: "2026-12-31", total: "500.00", currency: "RON", status: "sent" },
  ],
  [
    "the payments",
    "/portal-client/plati",
    () => <PortalPaymentsPage />,
    { id: 1, payment_date: "2026-12-02", method: "card", reference: "R-1", allocations: [{ invoice_number: "FCT-0041" }], amount: "100.00", currency: "RON", status: "confirmed" },
  ],
];

const OTHER_KINDS: [name: string, value: unknown][] = [
  ["a number", 7],
  ["a list", ["7"]],
  ["an object", { text: "7" }],
];

/** The value with each of its texts, at any depth, turned into `other`. */
function textsAs(value: unknown, other: unknown): unknown {
  if (typeof value === "string") return other;
  if (Array.isArray(value)) return value.map((item) => textsAs(item, other));
  if (value && typeof value === "object") return Object.fromEntries(Object.entries(value).map(([key, field]) => [key, textsAs(field, other)]));
  return value;
}

describe("the portal's lists with their texts of another kind", () => {
  describe.each(lists)("%s", (_page, path, ui, row) => {
    it.each(OTHER_KINDS)("as %s show their row", async (_kind, other) => {
      service.use(http.get(`${portalApiBase()}${path}`, () => HttpResponse.json([textsAs(row, other)])));
      renderPage(ui());
      // The row is drawn, with nothing of another kind in its cells.
      expect(await screen.findAllByRole("row")).toHaveLength(2);
      expect(screen.queryByText("[object Object]")).toBeNull();
    });
  });
});

describe("the portal's records with their texts of another kind", () => {
  const invoiceRow = lists[0][3];
  const invoice = {
    ...invoiceRow,
    document_type: "invoice",
    client_name: "Alfa",
    client_cui: "RO2",
    client_address: "Str. Unirii 1",
    subtotal: "1000.00",
    vat_total: "210.00",
    notes: "Plată în 15 zile",
    items: [{ name: "Ciment", description: "Sac 40 kg", unit: "buc", quantity: "1", unit_price: "1000.00", vat_rate: "21", total: "1210.00" }],
    company: { name: "Demo Construct SRL", address: "Str. Mare 2", city: "Cluj", county: "Cluj", cui: "RO1", registration_number: "J12/1/2020", is_vat_payer: true },
    bank_accounts: [{ id: 1, bank_name: "BCR", iban: "RO49AAAA1B31007593840000", currency: "RON", is_default: true }],
  };
  const me = {
    name: "Alfa SRL",
    cui: "RO2",
    email: "alfa@firma.ro",
    phone: "0722000000",
    address: "Str. Unirii 1",
    city: "Cluj",
    county: "Cluj",
    company: { name: "Demo Construct SRL", cui: "RO1" },
    portal_last_login_at: "2026-12-01T10:00:00Z",
  };

  it.each(OTHER_KINDS)("an invoice opened from the list, as %s, shows", async (_kind, other) => {
    service.use(
      http.get(`${portalApiBase()}/portal-client/facturi`, () => HttpResponse.json([invoiceRow])),
      http.get(`${portalApiBase()}/portal-client/facturi/1`, () => HttpResponse.json(textsAs(invoice, other) as never)),
    );
    renderPage(<PortalInvoicesPage />);
    await userEvent.click(await screen.findByRole("button", { name: "Vezi" }));
    const dialog = await screen.findByRole("dialog");
    // Its one line and its supplier are drawn, with nothing of another kind.
    expect(await within(dialog).findByText("Furnizor", { exact: false })).toBeInTheDocument();
    expect(within(dialog).queryByText("[object Object]")).toBeNull();
  });

  it.each(OTHER_KINDS)("the profile, as %s, shows", async (_kind, other) => {
    service.use(http.get(`${portalApiBase()}/portal-client/me`, () => HttpResponse.json(textsAs(me, other) as never)));
    renderPage(<PortalProfilePage />);
    expect(await screen.findByText("Nume firmă")).toBeInTheDocument();
    expect(screen.queryByText("[object Object]")).toBeNull();
  });
});
