import { fireEvent, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { StockCountsPage } from "./StockCountsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/invoices/test-support")).invoiceSonnerMock());

const service = startTestService();

const count = {
  id: 4,
  number: "INV-0004",
  count_date: "2026-12-18",
  warehouse_code: "PRINC",
  status: "draft",
  items: [
    { id: 11, product_code: "CIM-40", product_name: "Ciment", unit: "buc", system_quantity: "10", counted_quantity: null },
    { id: 12, product_code: "BCA", product_name: "BCA", unit: "buc", system_quantity: "5", counted_quantity: "5" },
  ],
};

function serve(patchFails: boolean) {
  const calls: string[] = [];
  service.use(
    http.get(`${BROWSER_API}/inventariere`, () => HttpResponse.json({ items: [count], count: 1 })),
    http.get(`${BROWSER_API}/inventariere/:id`, () => HttpResponse.json(count)),
    http.patch(`${BROWSER_API}/inventariere/:id`, async ({ request }) => {
      calls.push(`PATCH ${JSON.stringify(await request.json())}`);
      return patchFails ? HttpResponse.json({ detail: "Cantitate invalidă." }, { status: 400 }) : HttpResponse.json(count);
    }),
    http.post(`${BROWSER_API}/inventariere/:id/finalizare`, () => {
      calls.push("POST finalizare");
      return HttpResponse.json({ ...count, status: "done" });
    }),
  );
  return calls;
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

async function finalizeWithCement(value: string) {
  renderPage(<StockCountsPage />);
  fireEvent.click(await screen.findByRole("button", { name: "Deschide" }));
  const field = await screen.findByLabelText("Numărat CIM-40");
  fireEvent.change(field, { target: { value } });
  expect(screen.getByText("-2").className).toContain("text-red-600");
  fireEvent.click(screen.getByRole("button", { name: /Finalizează/ }));
}

describe("finalizing a stock count", () => {
  it("saves the edited lines first, then finalizes", async () => {
    const calls = serve(false);
    await finalizeWithCement("8");
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Inventariere finalizată — ajustări generate."));
    expect(calls).toEqual(['PATCH {"items":[{"item_id":11,"counted_quantity":8}]}', "POST finalizare"]);
  });

  it("finalizes nothing when the save fails", async () => {
    const calls = serve(true);
    await finalizeWithCement("8");
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Cantitate invalidă."));
    expect(calls).toEqual(['PATCH {"items":[{"item_id":11,"counted_quantity":8}]}']);
  });
});
