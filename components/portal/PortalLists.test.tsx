import { screen } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import type { ReactElement } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { portalApiBase } from "@/lib/api/portal";
import { startTestService } from "@/lib/api/testing";
import { PortalInvoicesPage } from "./PortalInvoicesPage";
import { PortalContractsPage, PortalOffersPage, PortalPaymentsPage } from "./PortalPages";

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
