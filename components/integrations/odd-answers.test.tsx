import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { CsvImportDialog } from "./CsvImportDialog";
import { OpenBankingCard } from "./OpenBankingCard";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("answers of an unexpected shape on the integrations page", () => {
  it.each([
    ["objects for rows", [{ row: 2, error: "CUI invalid" }, "Rândul 3: preț lipsă"], ['{"row":2,"error":"CUI invalid"}', "Rândul 3: preț lipsă"]],
    ["one object instead of a list", { row: 2 }, []],
    ["no list", null, []],
  ])("the CSV import shows its error rows as text: %s", async (_label, errorRows, shown) => {
    service.use(http.post(`${BROWSER_API}/import/produse`, () => HttpResponse.json({ created: 1, updated: { n: 0 }, errors: 2, error_rows: errorRows })));
    renderPage(<CsvImportDialog open onClose={() => undefined} />);
    await userEvent.upload(await screen.findByLabelText("Fișier CSV"), new File(["cod,nume\nA,B\n"], "p.csv", { type: "text/csv" }));
    await userEvent.click(screen.getByRole("button", { name: "Importă" }));
    const result = await screen.findByTestId("csv-import-result");
    expect(within(result).getByText("Erori:")).toHaveTextContent("Erori: 2");
    expect(within(result).getByText("Actualizate:")).toHaveTextContent('Actualizate: {"n":0}');
    expect([...result.querySelectorAll("p.text-xs")].map((p) => p.textContent)).toEqual(shown);
    expect(toasts.error).not.toHaveBeenCalled();
  });

  it("the open-banking card shows a connection without accounts, and one whose texts are of another kind by its code", async () => {
    service.use(
      http.get(`${BROWSER_API}/integrations/open-banking/status`, () =>
        HttpResponse.json({
          configured: false,
          connections: [
            { id: 4, institution_id: "BT", institution_name: "Banca Transilvania", status: "linked" },
            { id: 5, institution_id: "ING", institution_name: { ro: "ING" }, status: "expired", accounts: { iban: "RO49" }, error_message: { code: 7 } },
            { id: 6, institution_id: "BCR", status: "linked", accounts: [{ id: 1, iban: "RO49RNCB", currency: "RON", cash_account_name: "Cont BCR" }, null] },
          ],
        }),
      ),
    );
    renderPage(<OpenBankingCard />);
    const rows = await screen.findAllByTestId("bank-connection");
    expect(rows).toHaveLength(3);
    expect(within(rows[0]).getByText("Banca Transilvania")).toBeInTheDocument();
    // A name of another kind reads as missing: the bank goes by its code, and no object is drawn.
    expect(within(rows[1]).getByText("ING")).toBeInTheDocument();
    expect(rows[1]).not.toHaveTextContent("code");
    expect(within(rows[2]).getByText('RO49RNCB (RON) → cont „Cont BCR"')).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Deconectează BCR" })).toBeInTheDocument();
  });
});
