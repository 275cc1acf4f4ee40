import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { MigrationImportPage } from "./MigrationImportPage";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

function serve() {
  const asked: string[] = [];
  service.use(
    http.get(`${BROWSER_API}/gestiuni`, ({ request }) => {
      asked.push(new URL(request.url).pathname);
      return HttpResponse.json([{ id: 2, code: "MAG-1", name: "Magazin Centru", kind: "commerce", address: null, is_default: false, is_active: true }]);
    }),
    http.post(`${BROWSER_API}/import/:kind`, ({ request }) => {
      const url = new URL(request.url);
      asked.push(url.pathname + url.search);
      return HttpResponse.json({ created: 3, errors: 0, error_rows: [] });
    }),
  );
  return asked;
}

const csv = () => new File(["cod,cantitate,pret\nCIM-40,1,2\n"], "date.csv", { type: "text/csv" });

describe("the migration import page", () => {
  it("asks the warehouses only for the stock, waits for one, and sends the right addresses", async () => {
    const asked = serve();
    renderPage(<MigrationImportPage />);
    await userEvent.upload(screen.getByLabelText("Fișier CSV"), csv());
    await userEvent.click(screen.getByRole("button", { name: "Importă" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Import: 3 înregistrări, 0 erori."));
    expect(screen.getByText("Erori: 0")).toHaveClass("text-slate-500");

    await userEvent.click(screen.getByRole("radio", { name: "Solduri inițiale (balanță)" }));
    expect(screen.queryByTestId("import-result")).toBeNull();
    const date = screen.getByLabelText("Data soldurilor");
    await userEvent.clear(date);
    await userEvent.type(date, "2026-03-31");
    await userEvent.click(screen.getByRole("button", { name: "Importă" }));
    await waitFor(() => expect(asked).toContain("/api/import/solduri-initiale?data=2026-03-31"));
    await userEvent.clear(date);
    await userEvent.click(screen.getByRole("button", { name: "Importă" }));
    await waitFor(() => expect(asked).toContain("/api/import/solduri-initiale"));

    expect(asked.filter((a) => a === "/api/gestiuni")).toEqual([]);
    await userEvent.click(screen.getByRole("radio", { name: "Stoc inițial" }));
    expect(screen.getByRole("button", { name: "Importă" })).toBeDisabled();
    // The warehouses come with the choice of the stock: the pick waits for them.
    await screen.findByRole("option", { name: "Magazin Centru" });
    await userEvent.selectOptions(screen.getByLabelText("Gestiune destinație"), "Magazin Centru");
    await userEvent.click(screen.getByRole("button", { name: "Importă" }));
    await waitFor(() => expect(asked).toContain("/api/import/stoc-initial?warehouse_id=2"));
    expect(asked[0]).toBe("/api/import/furnizori");
  });

  it("shows error rows of another shape as text instead of failing", async () => {
    service.use(
      http.post(`${BROWSER_API}/import/:kind`, () => HttpResponse.json({ created: 1, errors: 2, error_rows: [{ row: 4, error: "CUI invalid" }, "Rândul 5: nume lipsă"] })),
    );
    renderPage(<MigrationImportPage />);
    await userEvent.upload(screen.getByLabelText("Fișier CSV"), csv());
    await userEvent.click(screen.getByRole("button", { name: "Importă" }));
    const rows = await screen.findAllByRole("listitem");
    expect(rows.map((row) => row.textContent)).toEqual(['{"row":4,"error":"CUI invalid"}', "Rândul 5: nume lipsă"]);
    expect(screen.getByText("Erori: 2")).toHaveClass("text-red-700");
  });
});
