import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { AgingPage } from "./AgingPage";
import { CashBookPage } from "./CashBookPage";
import { PartnerStatementPage } from "./PartnerStatementPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const service = startTestService();

beforeEach(async () => {
  resetPageMocks();
  await resetWorld();
  signIn();
});

describe("the partner statement", () => {
  it("fetches nothing before a partner is chosen, and a kind change clears the partner", async () => {
    const statements: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/clienti`, () => HttpResponse.json({ items: [{ id: 2, name: "Beta SRL" }, { id: 1, name: "Alfa SRL" }], count: 2 })),
      http.get(`${BROWSER_API}/furnizori`, () => HttpResponse.json([{ id: 7, name: "Materiale SRL" }])),
      http.get(`${BROWSER_API}/contabilitate/fisa-partener`, ({ request }) => {
        statements.push(new URL(request.url).search);
        return HttpResponse.json({ partner: "Alfa SRL", rows: [{ date: "2026-03-01", type: "Factură", document: "FCT-1", debit: "121.00", credit: "0.00", balance: "121.00" }], total_debit: "121.00", total_credit: "0.00", balance: "121.00" });
      }),
    );
    const user = userEvent.setup();
    renderPage(<PartnerStatementPage />);
    const partner = screen.getByLabelText("Partener");
    await within(partner).findByRole("option", { name: "Alfa SRL" });
    expect(within(partner).getAllByRole("option").map((o) => o.textContent)).toEqual(["— Alege client —", "Alfa SRL", "Beta SRL"]);
    expect(screen.getByText("Alegeți un partener.")).toBeInTheDocument();
    expect(statements).toEqual([]);

    await user.selectOptions(partner, "1");
    await screen.findByText("FCT-1");
    expect(statements).toHaveLength(1);
    expect(statements[0]).toMatch(/^\?partner_id=1&date_from=\d{4}-01-01&date_to=\d{4}-\d{2}-\d{2}&kind=client$/);

    await user.selectOptions(screen.getByLabelText("Tip"), "supplier");
    await within(partner).findByRole("option", { name: "Materiale SRL" });
    expect((partner as HTMLSelectElement).value).toBe("");
    expect(within(partner).getAllByRole("option")[0].textContent).toBe("— Alege furnizor —");
    expect(screen.getByText("Alegeți un partener.")).toBeInTheDocument();
    expect(statements).toHaveLength(1);
  });
});

describe("the cash book", () => {
  it("fetches no book while the company has no cash account", async () => {
    let books = 0;
    service.use(
      http.get(`${BROWSER_API}/conturi-casa`, () => HttpResponse.json({ items: [], count: 0 })),
      http.get(`${BROWSER_API}/contabilitate/registru-casa`, () => {
        books++;
        return HttpResponse.json({});
      }),
    );
    renderPage(<CashBookPage />);
    await waitFor(() => expect(screen.queryByRole("status")).not.toBeInTheDocument());
    expect(within(screen.getByLabelText("Cont")).queryAllByRole("option")).toHaveLength(0);
    expect(books).toBe(0);
  });

  it("opens on the first account once the accounts arrive", async () => {
    const asked: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/conturi-casa`, () => HttpResponse.json({ items: [{ id: 4, name: "Casa" }, { id: 5, name: "Banca" }], count: 2 })),
      http.get(`${BROWSER_API}/contabilitate/registru-casa`, ({ request }) => {
        asked.push(new URL(request.url).searchParams.get("account_id")!);
        return HttpResponse.json({ opening_balance: "10.00", total_in: "0.00", total_out: "0.00", closing_balance: "10.00", rows: [] });
      }),
    );
    renderPage(<CashBookPage />);
    await screen.findByText("Nicio mișcare în perioadă.");
    expect(asked).toEqual(["4"]);
  });
});

describe("the ageing worksheet", () => {
  it("lays out the buckets in their fixed order whatever the order of the answer's keys", async () => {
    const asked: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/contabilitate/scadentar`, ({ request }) => {
        asked.push(new URL(request.url).searchParams.get("kind")!);
        return HttpResponse.json({
          grand_total: "15.00",
          rows: [{ d90_plus: "5.00", partner: "Alfa SRL", total: "15.00", d61_90: "4.00", current: "1.00", partner_cui: "RO1", d31_60: "3.00", d1_30: "2.00" }],
          totals: { d90_plus: "5.00", d61_90: "4.00", d31_60: "3.00", d1_30: "2.00", current: "1.00" },
        });
      }),
    );
    const user = userEvent.setup();
    renderPage(<AgingPage />);
    const row = await screen.findByTestId("aging-row");
    expect(screen.getAllByRole("columnheader").map((h) => h.textContent)).toEqual(["Partener", "CUI", "Curent", "1-30", "31-60", "61-90", "90+", "Total"]);
    expect(within(row).getAllByRole("cell").map((c) => c.textContent)).toEqual(["Alfa SRL", "RO1", "1.00", "2.00", "3.00", "4.00", "5.00", "15.00"]);
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("Scadențar clienți");
    await user.selectOptions(screen.getByLabelText("Tip"), "payables");
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("Scadențar furnizori");
    await waitFor(() => expect(asked).toEqual(["receivables", "payables"]));
  });
});
